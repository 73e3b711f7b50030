/*
 * Answers short questions of the model, the document and the windows from the application's
 * settings, tables and resource library, and passes message boxes and events on to the window
 * layer and the plug-in host. Several members can be null, so methods test them and fall back to
 * an empty text, false or another target. The settings exist twice, live and as last written; code
 * that writes to the user's key itself must update the second copy too, or the next save of
 * changes writes the value again.
 */
#include "app/shell/CCorbelApp.h"
#include "app/hostapi/CKVTSApi.h"
#include "platform/engine3d/RendererName.h"
#include "app/shell/AppColorTableHost.h"

#include "app/shell/IAppWindows.h"
#include "document/CCorbelDoc.h"
#include "parts/part/skPartHeightDialog.h"
#include "core/plugin/CustomEvents.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceSource.h"
#include "platform/ui/Strings.h"

#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryKey.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <algorithm>
#include <iterator>

CCorbelApp::CCorbelApp(Options options, IAppWindows* windows)
    : m_options(std::move(options)), m_windows(windows)
{
}

// Shuts down an application still marked as started, so its owner need not have called
// ExitInstance.
CCorbelApp::~CCorbelApp()
{
    if (m_started)
        ExitInstance();
}

// May be called before or after the host API is made: the pointer is kept for a later one and
// handed at once to an existing one.
void CCorbelApp::SetHostApiServices(HostApiServices* services)
{
    m_hostApiServices = services;
    if (m_hostApi)
        m_hostApi->SetServices(services);
}

bool CCorbelApp::GetProgramVersion(std::array<std::uint16_t, 4>& version) const
{
    // The program ships with its resource library, which carries the program's version block.
    if (!m_resources)
        return false;
    const auto& stored = m_resources->version().fileVersion;
    std::copy(std::begin(stored), std::end(stored), version.begin());
    return true;
}

QString CCorbelApp::ParseCommandLine(const QStringList& arguments)
{
    // Every argument is a plain parameter, a leading "-" or "/" included; the first one names the
    // document, as the shell's own parse keeps the first file name it meets.
    return arguments.isEmpty() ? QString() : arguments.first();
}

QString CCorbelApp::GetPlugInTableTitle() const
{
    // No length is passed to fromUtf16, so the title must end in a zero character.
    return m_hostApi ? QString::fromUtf16(m_hostApi->GetTableTitle()) : QString();
}

QString CCorbelApp::GetGraphicLibraryName() const
{
    const QString renderer = platform::engine3d::openGlRendererName();
    return renderer.isEmpty() ? QStringLiteral("OpenGL") : QStringLiteral("OpenGL (%1)").arg(renderer);
}

CCorbelDoc* CCorbelApp::GetDocument() const
{
    return m_document.get();
}

void CCorbelApp::SaveSettings()
{
    m_settings.SaveSettings();
    // With both copies equal, the next SaveChangedSettings finds nothing to write.
    m_writtenSettings = m_settings;
}

void CCorbelApp::SetDefaultPartsFontName(const QString& name)
{
    m_settings.defaultPartsFontname = name;
    // Set in both copies because the value is written directly below, outside the comparison of
    // changed settings.
    m_writtenSettings.defaultPartsFontname = name;
    using platform::registry::Hive;
    using platform::registry::Key;
    if (const auto others = Key::open(Hive::CurrentUser, m_keyPath + QStringLiteral("\\Others")))
        others->setString(u"DefaultPartsFontname", name);
}

// The height passed in is the dialog's starting value; it is replaced only when the user confirms
// with OK.
bool CCorbelApp::AskPartHeight(double& height)
{
    skPartHeightDialog dialog(QApplication::activeWindow());
    dialog.m_height = height;
    if (dialog.DoModal() != platform::ui::IDOK)
        return false;
    height = dialog.m_height;
    return true;
}

void CCorbelApp::RunStartWizard()
{
    if (m_mainFrameShown && !m_options.unattended && m_windows && m_document)
        m_windows->RunStartWizard(*m_document);
}

// The result can still be null when there is neither an active view nor a document.
CCmdTarget* CCorbelApp::GetActiveViewTarget()
{
    if (CCmdTarget* view = m_windows ? m_windows->ActiveViewTarget() : nullptr)
        return view;
    return m_document.get();
}

QString CCorbelApp::GetSplashBitmapPath() const
{
    return QDir(m_options.programFolder).filePath(QStringLiteral("SPLASH.BMP"));
}

QString CCorbelApp::GetTempWorkFolder() const
{
    return m_temporary ? m_temporary->Work() : QString();
}

PartLabelDefaults CCorbelApp::GetPartLabelDefaults() const
{
    PartLabelDefaults defaults;
    defaults.display2Mode = m_settings.defaultPartsGroupNumDisplay;
    defaults.position = m_settings.defaultPartsGroupNumPos;
    // Settings hold colours unsigned, labels signed. With a zero top byte the number carries over
    // unchanged: the default 0xFF0000 arrives as 16711680.
    defaults.color = std::int32_t(m_settings.defaultPartsGroupNumColor);
    defaults.style = m_settings.defaultPartsGroupNumStrAttr;
    defaults.fontName = m_settings.defaultPartsFontname;
    defaults.backgroundColor = std::int32_t(m_settings.dispPartsStringDefaultBkColor);
    return defaults;
}

QString CCorbelApp::GetString(unsigned id) const
{
    return platform::ui::LoadString(id);
}

// The model's icons are the window layer's box icons.
static_assert(unsigned(ModelMessage::Stop) == platform::ui::MB_ICONSTOP &&
              unsigned(ModelMessage::Warning) == platform::ui::MB_ICONEXCLAMATION);

// The icon's number is OR-ed straight into the box flags, which works only while the equalities
// asserted above hold.
void CCorbelApp::ShowMessage(const QString& text, ModelMessage icon, unsigned helpId)
{
    AfxMessageBox(text, platform::ui::MB_OK | unsigned(icon), helpId);
}

// The answer is the fifth column of the row, hence the size test: a row of four texts gives -1,
// like a missing row. A fifth text that is no number gives 0, because toInt answers 0 on failure.
int CCorbelApp::LookupCatalogueNumber(int kind, int number) const
{
    if (kind != 0 && kind != 1)
        return -1;
    const QStringList* row = m_types.FindRow(kind, number);
    return row && row->size() >= 5 ? row->at(4).toInt() : -1;
}

void CCorbelApp::ShowMessage(const QString& text, MessageIcon icon)
{
    AfxMessageBox(text, icon == MessageIcon::Exclamation ? platform::ui::MB_ICONEXCLAMATION
                                                                        : platform::ui::MB_OK);
}

void CCorbelApp::RaiseEvent(tagCUSTOMEVENT& record, int eventNumber)
{
    m_host.RaiseEvent(record, eventNumber);
}

// Rows keep the order of the layer definitions. The last field is the reverse of the stored
// switch: m_nSelectable 0 gives true, any other value false.
std::vector<LayerDefinition> CCorbelApp::GetLayerTable() const
{
    std::vector<LayerDefinition> table;
    for (int row = 0; row < m_layers.GetLineCount(); ++row) {
        const CLayerData* layer = m_layers.GetAt(row);
        table.push_back({layer->m_nLayer, layer->m_strName, layer->m_nSelectable == 0});
    }
    return table;
}
