/*
 * Turns the ordering lists and total boxes of a screen into parameters for its panel, and reads
 * the user's choices back as level indexes. The lists and boxes are paired by position: list i
 * names a level and box i says whether it is totalled. chosen() does the reading, and check()
 * judges its result.
 */
#include "queries/ChosenLevels.h"

namespace fin {

QList<TextParam> LevelChoices::listParams(const QString& hint) const
{
    QList<TextParam> out;
    for (int i = 0; i < lists; ++i) {
        TextParam t;
        t.field = listField(i);
        t.caption = i == 0 ? QStringLiteral("Ordenação") : QString();
        t.hint = hint;
        t.lookup = false;
        t.code = false;
        t.choices = captions;
        out << t;
    }
    return out;
}

CheckGroup LevelChoices::totalBoxes() const
{
    CheckGroup g;
    g.name = totalGroup;
    g.frameCaption = QStringLiteral("Totalização");
    for (int i = 0; i < lists; ++i) {
        g.captions << QStringLiteral("Totalizar ") + QString::number(i + 1);
        g.defaults << false;
    }
    g.hint = QStringLiteral("Selecione para totalizar por ");
    // The function holds its own copy of the choices, so it stays valid after this object is gone.
    g.boxHint = [choices = *this](int box, const ScreenParams& values) { return choices.totalHint(values, box); };
    return g;
}

QString LevelChoices::totalHint(const ScreenParams& params, int box) const
{
    const QString chosen = params.text(listField(box)).trimmed();
    return QStringLiteral("Selecione para totalizar por ") + (captions.contains(chosen) ? chosen : QString());
}

QList<ChosenLevel> LevelChoices::chosen(const ScreenParams& params) const
{
    QList<ChosenLevel> out;
    for (int i = 0; i < lists; ++i) {
        // The exact caption is looked up; empty or unknown text gives -1 and is skipped. With
        // "Aplicação" and "Empresa" in lists 1 and 3, the result is levels 1 and 0.
        const int level = int(captions.indexOf(params.text(listField(i)).trimmed()));
        if (level >= 0)
            out << ChosenLevel{level, params.checked(totalGroup, i)};
    }
    return out;
}

QString LevelChoices::check(const ScreenParams& params) const
{
    const QList<ChosenLevel> levels = chosen(params);
    if (levels.isEmpty())
        return QStringLiteral("Deve ser escolhida uma forma de ordenação");
    for (int i = 0; i < levels.size(); ++i)
        for (int j = i + 1; j < levels.size(); ++j)
            if (levels[i].level == levels[j].level)
                return QStringLiteral("Não deve repetir as formas de ordenação da consulta");
    return {};
}

} // namespace fin
