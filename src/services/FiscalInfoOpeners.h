#pragma once
// ShowReceivableInfo and ShowPayableInfo: the fiscal-information viewers of a
// title, opened modally over the calling browser. The viewers register their
// openers ("frmConsRecInfoF", "frmConsPagInfoFP") under WindowOpeners; the
// arguments carry the caller's window name ("txtForm") and the loaded title's
// key ("xUnidade", "xTipoEmpresa", "xCodEmpresa", "xDocumento", "xSérie",
// "xNúmero", "xParcela", "xEmissao"). False when no viewer is registered.
#include <QString>
#include <QVariantMap>

namespace fin {

bool ShowReceivableInfo(const QString& callerName, const QVariantMap& key);
bool ShowPayableInfo(const QString& callerName, const QVariantMap& key);

} // namespace fin
