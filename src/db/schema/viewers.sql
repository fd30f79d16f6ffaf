-- Attachments of documents (full paths of the attached files) and the change
-- log of titles, read by the viewers.

CREATE TABLE DOCANEXOR (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Sequencia INTEGER,
    Documento VARCHAR(255),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Sequencia)
);

CREATE TABLE DOCANEXOP (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Sequencia INTEGER,
    Documento VARCHAR(255),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Sequencia)
);

-- One row per change of a title field; two changes may share a moment.
CREATE TABLE LOGTITULO (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    Datalog DATETIME,
    SEQUENCIA INTEGER,
    Operacao VARCHAR(60),
    Original VARCHAR(255),
    Novo VARCHAR(255),
    CodigoMatricula CHAR(15)
);
CREATE INDEX ix_LOGTITULO_titulo ON LOGTITULO (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela);
