#pragma once
// What the picker tests drive: a stand-in for a query screen (a shown window
// with named line edits, one under the other) and a step run on a modal
// dialog once it is open.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QDialog;
class QLineEdit;

namespace fin::test {

struct ScreenStub {
    QWidget window;
    QMap<QString, QLineEdit*> fields;

    // Shows the window and waits until it is exposed.
    ScreenStub(const QString& formName, const QStringList& fieldNames);
    // Activates the window and gives the field the focus.
    void focus(const QString& fieldName);
};

// Runs `step` on the modal dialog as soon as it is open (queued, so the call
// that opens it can follow); a dialog the step left open (a failed check) is
// rejected so that the test goes on.
void whenModalOpen(std::function<void(QDialog*)> step);

} // namespace fin::test
