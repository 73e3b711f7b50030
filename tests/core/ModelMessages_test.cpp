// The model's texts and message boxes: through the application when one is installed, else
// the texts of the installed resource library and no box at all.

#include "ModelTestDoubles.h"
#include "platform/ui/MessageRecorder.h"

#include "core/ModelServices.h"
#include "core/skAttrDisp.h"
#include "platform/resource/ResourceLibrary.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Told
{
    QString text;
    ModelMessage icon;
    unsigned helpId;
};

// Answers every text with its number and records what it is asked to show.
class TellingApplication : public modeltest::TestApplication
{
public:
    QString GetString(unsigned id) const override { return QStringLiteral("text%1").arg(id); }
    void ShowMessage(const QString& text, ModelMessage icon, unsigned helpId) override
    {
        told.push_back({text, icon, helpId});
    }
    std::vector<Told> told;
};

// An application that leaves texts and boxes to the defaults.
class QuietApplication : public IModelApplication
{
public:
    IModelDocument* GetDocument() const override { return nullptr; }
    int GetHandleHalfSize() const override { return 3; }
    double GetRotationStepAngle() const override { return 15.0; }
};

class ModelMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
            GTEST_SKIP() << "libRes.so is not built in this tree";
        platform::resource::setCurrentResources(platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
    }
    void TearDown() override
    {
        ModelServices::SetApplication(nullptr);
        platform::resource::resetCurrentResources();
    }

    MessageRecorder boxes;
};

TEST_F(ModelMessagesTest, WithoutAnApplicationTextsComeFromTheResourceLibraryAndNothingIsShown)
{
    const QString gothic = QStringLiteral("ＭＳ Ｐゴシック");
    EXPECT_EQ(ModelServices::String(37102), gothic);
    EXPECT_EQ(skAttrDisp().m_fontName, gothic);

    // An application without texts of its own reads the same library and shows nothing either.
    QuietApplication quiet;
    ModelServices::SetApplication(&quiet);
    EXPECT_EQ(ModelServices::String(37102), gothic);
    ModelServices::ShowMessage(37102, ModelMessage::Stop);
    ModelServices::SetApplication(nullptr);
    ModelServices::ShowMessage(QStringLiteral("lost"), ModelMessage::Warning);
    EXPECT_TRUE(boxes.boxes.empty());

    platform::resource::resetCurrentResources();
    EXPECT_TRUE(ModelServices::String(37102).isEmpty());
    EXPECT_TRUE(skAttrDisp().m_fontName.isEmpty());
}

TEST_F(ModelMessagesTest, TheApplicationGivesTheTextsAndShowsTheBoxes)
{
    TellingApplication application;
    ModelServices::SetApplication(&application);
    EXPECT_EQ(ModelServices::String(37102), QStringLiteral("text37102"));
    EXPECT_EQ(skAttrDisp().m_fontName, QStringLiteral("text37102"));

    // A box by string number takes the application's text and names the number as its help topic.
    ModelServices::ShowMessage(38367, ModelMessage::Warning);
    ModelServices::ShowMessage(QStringLiteral("plain"), ModelMessage::Stop);
    ASSERT_EQ(application.told.size(), 2u);
    EXPECT_EQ(application.told[0].text, QStringLiteral("text38367"));
    EXPECT_EQ(application.told[0].icon, ModelMessage::Warning);
    EXPECT_EQ(application.told[0].helpId, 38367u);
    EXPECT_EQ(application.told[1].text, QStringLiteral("plain"));
    EXPECT_EQ(application.told[1].icon, ModelMessage::Stop);
    EXPECT_EQ(application.told[1].helpId, 0u);
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
