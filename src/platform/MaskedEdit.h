#pragma once
// A masked input field over QLineEdit. Masks are written as the screens write
// them: "#" a digit, "9" an optional digit, "?" a letter, "A" / "a" a letter or
// digit, "&" / "C" any character, ">" / "<" upper / lower case from there on,
// "\" makes the next character literal; anything else ("/", ":", ".", "-") is a
// literal separator. Every position may be left blank (blank prompt), so an
// empty date is allowed. Without a mask it is a plain field limited by setMaxLength.
// QLineEdit emits returnPressed / editingFinished for a masked field only when
// every position is filled: screens check a date when the field loses the focus.
// Control characters never enter the field, typed, pasted or set.
#include <QDate>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QValidator>

namespace fin {

inline constexpr char kDateMask[] = "##/##/####";
inline constexpr char kTimeMask[] = "##:##";
inline constexpr char kCnpjMask[] = "##############";

// The Qt input mask for a mask of the screens ("##/##/####" -> "99/99/9999; ").
QString toQtInputMask(const QString& mask);

// The text without control characters (NUL, tab, line breaks, the C0 and C1
// ranges and the line and paragraph separators).
QString WithoutControlCharacters(const QString& text);

// Takes control characters out of what is typed, pasted or set into a line
// edit, keeping the rest of it; the cursor stays after the text it followed.
class PlainTextValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(QWidget* parent = nullptr);
    explicit MaskedEdit(const QString& mask, QWidget* parent = nullptr);

    void setMask(const QString& mask);     // empty: no mask
    QString mask() const { return m_mask; }

    // The typed text with its separators ("05/03/2024"); trailing blanks are
    // dropped and a field with nothing typed gives "". Hides QLineEdit::text(),
    // which drops blanks inside the text as well: call it through MaskedEdit.
    QString text() const;
    void setText(const QString& text);     // digits alone or with separators
    QString digits() const;                // only the digits typed
    bool isBlank() const;                  // nothing typed
    void clear() { setText({}); }

    // Date fields: the typed date, invalid when blank or not a real day.
    QDate date() const;
    void setDate(const QDate& date);       // invalid date: blank

    // Sizes the field for the widest of the texts it is meant to show
    // ("ZZZZZZZZ", its default value), or, with none, for the widest value of
    // its mask ("00/00/0000"): its width is what that text needs in the
    // field's current font, so it follows font changes (rescaling), and a
    // layout neither widens nor narrows it.
    void fitToContent(const QStringList& samples = {});
    // The texts the field is sized for; empty when it keeps QLineEdit's sizes.
    QStringList contentSamples() const;
    // The widest value the mask shows: digits as "0", letters as "W".
    QString widestMaskText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QString m_mask;
    QString m_emptyText;
    QStringList m_samples;
    bool m_fitted = false;
};

} // namespace fin
