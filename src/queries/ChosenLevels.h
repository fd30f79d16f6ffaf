#pragma once
// Levels the user orders a screen's rows by: up to four lists ("Combo1" to
// "Combo4", frame "Ordenação") each naming one of the screen's levels, and a
// "Totalização" box beside each ("chkTotal(0)" ...) that asks for a total row
// when that level's code changes. The screen turns the chosen levels, in the
// order of the lists, into its select list, ORDER BY positions, columns,
// breaks and printed headings.
#include "queries/ScreenDefinition.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fin {

struct ChosenLevel {
    int level = -1;           // index into the screen's level captions
    bool totalled = false;
};

struct LevelChoices {
    QStringList captions;     // "Empresa", "Aplicação", "Categoria", "Documento"
    QString listStem = QStringLiteral("Combo");
    QString totalGroup = QStringLiteral("chkTotal");
    int lists = 4;

    QString listField(int i) const { return listStem + QString::number(i + 1); }
    // The lists and the boxes, as the panel declares them.
    QList<TextParam> listParams(const QString& hint = QStringLiteral("Informe a opção para ordenação")) const;
    // The boxes' hints follow the lists (totalHint).
    CheckGroup totalBoxes() const;
    // "Selecione para totalizar por " + the level chosen in the list beside box `box`.
    QString totalHint(const ScreenParams& params, int box) const;
    // The chosen levels in the order of the lists (an empty list is skipped).
    QList<ChosenLevel> chosen(const ScreenParams& params) const;
    // "Deve ser escolhida uma forma de ordenação" when none is chosen, "Não deve
    // repetir as formas de ordenação da consulta" when one is chosen twice; empty otherwise.
    QString check(const ScreenParams& params) const;
};

} // namespace fin
