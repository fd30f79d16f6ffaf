/*
 * Scales a window and the controls on it to the screen, starting from a geometry text kept on each
 * widget as a property. RescaleForm gathers the widgets, records the design values of those that
 * have none yet, then computes fonts and rectangles from the record and not from the current
 * sizes, so repeated calls do not compound. Horizontal and vertical measures have their own
 * factors; fonts take the smaller one.
 */
#include "services/ModRemonta.h"

#include "services/SessionParams.h"

#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <cmath>

namespace fin {

namespace {

struct Design {
    QRectF geometry;
    double fontSize = 0;   // points; 0 when the control's font is set in pixels
};

QString designText(const QWidget* w)
{
    const QRect g = w->geometry();
    // pointSizeF() gives -1 for a font set in pixels. It is stored as 0, which RescaleForm takes
    // as "leave this font alone".
    const double font = std::max(0.0, w->font().pointSizeF());
    QStringList parts;
    for (double v : {double(g.x()), double(g.y()), double(g.width()), double(g.height()), font})
        parts.append(QString::number(v, 'f', 2));
    // The order must match readDesign: a control at 10,20 sized 300 by 25 with an 8.25 point font
    // gives "10.00|20.00|300.00|25.00|8.25".
    return parts.join(u'|');
}

bool readDesign(const QWidget* w, Design* out)
{
    const QStringList parts = w->property(kDesignGeometryProperty).toString().split(u'|');
    // On a malformed text *out stays untouched, and RescaleForm skips the widget.
    if (parts.size() != 5)
        return false;
    double v[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        v[i] = parts[i].toDouble(&ok);
        if (!ok)
            return false;
    }
    out->geometry = QRectF(v[0], v[1], v[2], v[3]);
    out->fontSize = v[4];
    return true;
}

// Whether a layout of the parent places the widget.
bool placedByLayout(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || !parent->layout())
        return false;
    // The search also reaches nested layouts, whose items the outer layout's indexOf does not
    // find.
    const QList<QLayout*> layouts = parent->findChildren<QLayout*>();
    return std::any_of(layouts.begin(), layouts.end(), [w](QLayout* l) { return l->indexOf(w) >= 0; })
        || parent->layout()->indexOf(w) >= 0;
}

// The controls a screen placed: children of the window and of its plain
// containers, not the inner parts of composite controls (views, spin boxes ...).
void collect(QWidget* container, QList<QWidget*>& out)
{
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        out.append(w);
        const QMetaObject* mo = w->metaObject();
        // The exact class is compared on purpose. A qobject_cast to QFrame would also accept
        // labels and scroll areas, and their inner parts would be scaled as if the screen had
        // placed them.
        if (mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject
            || mo == &QGroupBox::staticMetaObject)
            collect(w, out);
        else if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                collect(tabs->widget(i), out);
        else if (auto* stack = qobject_cast<QStackedWidget*>(w))
            for (int i = 0; i < stack->count(); ++i)
                collect(stack->widget(i), out);
    }
}

int scaled(double v, double factor)
{
    return int(std::lround(v * factor));
}

} // namespace

void RescaleForm(QWidget* window)
{
    if (!window || session().AdjustResolution == QLatin1String("N"))
        return;
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QSize available = screen->availableGeometry().size();
    const double fx = double(available.width()) / kDesignResolution.width();
    const double fy = double(available.height()) / kDesignResolution.height();
    // An available area of 1920 by 1040 gives fx 1.875, fy about 1.354 and ff 1.354, so text does
    // not outgrow the tighter direction.
    const double ff = std::min(fx, fy);

    QList<QWidget*> controls{window};
    collect(window, controls);
    // Design values first, for every control, before any font change reaches a child.
    for (QWidget* w : controls)
        if (!w->property(kDesignGeometryProperty).isValid())
            w->setProperty(kDesignGeometryProperty, designText(w));

    for (QWidget* w : controls) {
        Design d;
        if (!readDesign(w, &d))
            continue;
        if (d.fontSize > 0) {
            QFont f = w->font();
            // With ff 1.354 an 8 point font becomes 10.83, doubled and rounded to 22, halved to
            // 11.
            f.setPointSizeF(std::max(1.0, std::round(d.fontSize * ff * 2) / 2));   // half points
            w->setFont(f);
        }
        const QRect g(scaled(d.geometry.x(), fx), scaled(d.geometry.y(), fy),
                      scaled(d.geometry.width(), fx), scaled(d.geometry.height(), fy));
        // A top-level window also takes its scaled position; an embedded one is only resized and
        // stays where its container put it.
        if (w == window) {
            if (window->isWindow())
                window->setGeometry(g);
            else
                window->resize(g.size());
        } else if (!placedByLayout(w)) {
            w->setGeometry(g);
        }
    }
}

} // namespace fin
