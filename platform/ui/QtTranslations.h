#pragma once

class QTranslator;

namespace platform::ui {

// Qt's own texts (the buttons of message boxes, the file dialogs) in Japanese, as the rest of
// the interface is. Answers the translator installed (owned by the application), or nullptr
// when Qt's Japanese translation is not installed: Qt then keeps its English texts.
QTranslator* InstallQtTranslations();

}  // namespace platform::ui
