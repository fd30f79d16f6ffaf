/*
 * Draws the start-up picture in code, with no image file, and puts it on screen at once. The
 * constructor hands the finished picture to QSplashScreen, and showNow then forces the painting
 * without waiting for the event loop.
 */
#include "startup/frmSplash.h"

#include "platform/Messages.h"
#include "services/ModSistema.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

namespace fin {

// picture() runs before the base class is built, so it must not use the state of this object.
frmSplash::frmSplash() : QSplashScreen(picture())
{
    setObjectName(QStringLiteral("frmSplash"));
    setCursor(Qt::WaitCursor);
}

QPixmap frmSplash::picture()
{
    QPixmap pix(240, 180);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 180);
    sky.setColorAt(0, QColor(16, 52, 96));
    sky.setColorAt(1, QColor(58, 120, 170));
    p.fillRect(pix.rect(), sky);

    // A rising bar chart: the program reads figures.
    const QColor bars(250, 200, 70);
    for (int i = 0; i < 5; ++i) {
        // Heights run 18, 29, 40, 51, 62; subtracting each from 120 gives the bars a common foot.
        const int h = 18 + i * 11;
        p.fillRect(QRect(150 + i * 16, 120 - h, 12, h), bars);
    }
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.drawLine(144, 121, 232, 121);

    QFont title = QApplication::font();
    title.setPointSize(13);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(12, 14, 150, 60), Qt::AlignLeft | Qt::TextWordWrap, programTitle());

    QFont small = QApplication::font();
    small.setPointSize(8);
    p.setFont(small);
    p.drawText(QRect(12, 138, 216, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ombra Group"));
    p.drawText(QRect(12, 156, 216, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QLatin1Char(' ') + ProgramVersionText());
    return pix;
}

void frmSplash::showNow()
{
    show();
    // show() alone may leave the painting to a later event.
    repaint();
    QApplication::processEvents();
}

} // namespace fin
