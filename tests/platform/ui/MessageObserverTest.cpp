// The observer of message boxes (the daily log's) is told of each box before it is shown or
// handled, and is told nothing once removed.
#include "MessageRecorder.h"

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(MessageObserver, IsToldOfEveryBoxBeforeItsAnswerAndNothingOnceRemoved)
{
    MessageRecorder recorder(IDNO);
    std::vector<QString> told;
    setMessageBoxObserver([&](const MessageBoxRequest& request) {
        EXPECT_TRUE(recorder.boxes.empty()) << "the observer hears of a box before it is handled";
        told.push_back(request.caption + u':' + request.text);
    });
    EXPECT_EQ(ShowMessageBox(nullptr, QStringLiteral("保存しますか?"), QStringLiteral("テッサロ"), MB_YESNO), IDNO);
    setMessageBoxObserver({});
    ShowMessageBox(nullptr, QStringLiteral("二つ目"), QStringLiteral("テッサロ"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], QStringLiteral("テッサロ:保存しますか?"));
    EXPECT_EQ(recorder.boxes.size(), 2u);
}
