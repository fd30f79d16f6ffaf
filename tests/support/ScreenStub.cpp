/*
 * Builds a window of named line edits and runs steps on modal dialogs, waiting on the real window
 * state.
 */
#include "ScreenStub.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace fin::test {

ScreenStub::ScreenStub(const QString& formName, const QStringList& fieldNames)
{
    window.setObjectName(formName);
    auto* layout = new QVBoxLayout(&window);
    for (const QString& n : fieldNames) {
        // The window is the parent and deletes the edits; `fields` only points at them.
        auto* e = new QLineEdit(&window);
        e->setObjectName(n);
        layout->addWidget(e);
        fields[n] = e;
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void ScreenStub::focus(const QString& fieldName)
{
    window.activateWindow();
    fields[fieldName]->setFocus();
    QTRY_COMPARE(window.focusWidget(), fields[fieldName]);
}

void whenModalOpen(std::function<void(QDialog*)> step)
{
    // A modal exec() blocks its caller, but its nested event loop still fires this timer, so the
    // step has to be queued before the dialog opens.
    QTimer::singleShot(0, [step] {
        QTRY_VERIFY(qobject_cast<QDialog*>(QApplication::activeModalWidget()));
        // Becomes null if the step deletes the dialog, which the check after the step relies on.
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        step(dialog);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
}

} // namespace fin::test
