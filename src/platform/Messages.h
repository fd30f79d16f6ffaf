#pragma once
// Message boxes with Portuguese buttons. Every box of the program goes through
// these calls, so tests install a handler that records the texts and answers.
#include <QString>
#include <functional>

class QWidget;

namespace fin {

enum class MsgIcon { Information, Warning, Critical, Question };
enum class MsgAnswer { Ok, Yes, No, Cancel };

struct MsgRequest {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::Information;
    bool yesNo = false;        // question with "Sim" / "Não"
};

using MsgHandler = std::function<MsgAnswer(const MsgRequest&)>;

// Shows an information / warning / error box with "OK".
MsgAnswer showMessage(const QString& text, MsgIcon icon = MsgIcon::Information,
                      const QString& title = {}, QWidget* parent = nullptr);
// Asks a question with "Sim" and "Não"; returns Yes or No.
MsgAnswer askYesNo(const QString& text, const QString& title = {}, QWidget* parent = nullptr);

// Replaces the real boxes (tests). An empty handler restores them. Returns the previous one.
MsgHandler setMessageHandler(MsgHandler handler);

// Default title of the boxes: the program's title.
QString programTitle();

} // namespace fin
