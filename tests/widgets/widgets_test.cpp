// The toolkit layer's speed button: mouse down and up are the plain button events.
#include <gtest/gtest.h>

#include <QTest>

#include "ui/widgets/controls.h"

TEST(SpeedButton, MouseDownAndUpComeForEveryButtonOncePerPress) {
    widgets::SpeedButton button;
    button.resize(30, 20);
    button.show();
    int downs = 0, ups = 0, clicks = 0;
    button.onMouseDown = [&] { ++downs; };
    button.onMouseUp = [&] { ++ups; };
    button.onClick = [&] { ++clicks; };
    for (Qt::MouseButton b : {Qt::RightButton, Qt::LeftButton, Qt::MiddleButton}) {
        QTest::mousePress(&button, b, {}, QPoint(10, 10));
        QTest::mouseRelease(&button, b, {}, QPoint(10, 10));
    }
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(ups, 3);
    EXPECT_EQ(clicks, 1) << "only the left button clicks";
}
