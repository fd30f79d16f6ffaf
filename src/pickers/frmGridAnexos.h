#pragma once
// The attachments of one document ("Documentos Anexos"): its sequence and
// stored file path per row, from DOCANEXOR, or DOCANEXOP when the document
// has a partner. A double-click opens the file through the desktop's opener
// after a check that it exists; nothing read from the database is run.
#include "db/Dialect.h"
#include "pickers/ResultViewer.h"

namespace fin {

inline const QString AttachmentListLayout = QStringLiteral("<Referência|<Documento");

// The hidden fields xCodigoEmp, xUnidade, xDocumento, xSérie, xNúmero,
// xTipoEmpresa and xCodEmpresa.
struct AttachmentKey {
    QString company, unit, document, series, number, partnerType, partnerCode;
    // A payable document: the partner is filled and its code is not "00000".
    bool hasPartner() const;
};

QString AttachmentsSql(const AttachmentKey& key, const Dialect& dialect);
// Opens an attachment as listed (its stored path after CleanPath) through the
// desktop's opener: the path must name an existing file ("Arquivo não
// encontrado: " + path otherwise); a failing opener says "Erro na Instalação
// do Aplicativo" (error box). True when it was opened.
bool OpenAttachment(const QString& path);

class frmGridAnexos : public ResultViewer {
    Q_OBJECT
public:
    // Fills the hidden fields from the key and lists its attachments.
    explicit frmGridAnexos(const AttachmentKey& key, QWidget* caller = nullptr, QWidget* parent = nullptr);
    AttachmentKey key() const;
    // Double-click: opens the row's file.
    bool openRow(int row);
};

} // namespace fin
