-- Settling instruments, bank EDI records and divergence notes read by the
-- receipt and payment windows. Codes are CHAR(n), blank-padded; dates DATETIME.

-- Cancelled payment documents (cheques, batches, account credits) by the
-- instrument's own code.
CREATE TABLE DOCCANCELADOP (
    CodigoEmp CHAR(2),
    CodigoDocumento CHAR(10),
    Numero CHAR(10),
    CodigoBanco CHAR(3),
    CodigoAgencia CHAR(10),
    CodigoConta CHAR(12),
    Valor NUMERIC(15,2),
    Impressao DATETIME,
    MatrMov CHAR(15),
    Efetivacao DATETIME,
    MatrEfe CHAR(15),
    Motivo VARCHAR(60),
    PRIMARY KEY (CodigoEmp, CodigoDocumento, Numero, CodigoBanco, CodigoAgencia, CodigoConta)
);

-- Bank EDI remittances and returns are declared, with their reference indexes, with the browsers' tables.

-- Divergence notes of receipts: a debit ('ND/DIF-   ') or credit ('NC/DIF+   ')
-- note against the source instalment (DocRef, SerRef, NumRef, ParRef).
CREATE TABLE DIVERGER (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    DocRef CHAR(10),
    SerRef CHAR(3),
    NumRef CHAR(8),
    ParRef CHAR(2),
    Valor NUMERIC(15,2),
    DifValor NUMERIC(15,2),
    DifJuros NUMERIC(15,2),
    DifMulta NUMERIC(15,2),
    DifDesconto NUMERIC(15,2),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero)
);
CREATE INDEX ix_DIVERGER_ref ON DIVERGER (CodigoEmp, CodigoUnidade, DocRef, SerRef, NumRef, ParRef);
CREATE INDEX ix_PARCELAR_refbancaria ON PARCELAR (CodigoEmp, RefBancaria);
CREATE INDEX ix_PARCELAP_refbancaria ON PARCELAP (CodigoEmp, RefBancaria);
