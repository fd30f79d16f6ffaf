-- Tables read by the document-type, application and category pickers only to
-- tell which registrations use a code: units of an application, contracts,
-- XML import and service-invoice parameters, budget, result-management and
-- accounting links of categories. Codes are CHAR(n), blank-padded.

-- Units of an application, with the modules that may use it there.
CREATE TABLE GRLAAPDT (
    AAPDT_EMPRESA CHAR(2),
    AAPDT_APLICACAO CHAR(15),
    AAPDT_UNIDADE CHAR(8),
    AAPDT_CENTRO CHAR(15),
    AAPDT_PERMITE_CPG CHAR(1),
    AAPDT_PERMITE_CRB CHAR(1),
    AAPDT_PERMITE_CTB CHAR(1),
    AAPDT_PERMITE_ORC CHAR(1),
    AAPDT_PERMITE_ATV CHAR(1),
    PRIMARY KEY (AAPDT_EMPRESA, AAPDT_APLICACAO, AAPDT_UNIDADE)
);

-- Receivable contracts: their document type and application.
CREATE TABLE INFOCONTR (
    CodigoEmp CHAR(2),
    Contrato CHAR(15),
    CodigoDocumento CHAR(10),
    Aplicacao CHAR(15),
    PRIMARY KEY (CodigoEmp, Contrato)
);

-- Document types of the XML import of receivables and payables.
CREATE TABLE PARAMCRBIXML (
    CodigoEmp CHAR(2),
    CodigoDocumento CHAR(10),
    CodigoDocumento1 CHAR(10),
    PRIMARY KEY (CodigoEmp)
);

CREATE TABLE PARAMPAGIXML (
    CodigoEmp CHAR(2),
    CodigoDocumento CHAR(10),
    CodigoDocumento1 CHAR(10),
    CodigoDocumento2 CHAR(10),
    CodigoDocumento3 CHAR(10),
    CodigoDocumento4 CHAR(10),
    PRIMARY KEY (CodigoEmp)
);

-- Service-invoice (RPS) types and their document type; service codes and their category.
CREATE TABLE TIPONOTAF (
    CodigoEmp CHAR(2),
    Codigo CHAR(5),
    CodigoDocumento CHAR(10),
    PRIMARY KEY (CodigoEmp, Codigo)
);

CREATE TABLE CODNFSE (
    Codigo CHAR(10),
    Categoria CHAR(2),
    PRIMARY KEY (Codigo)
);

-- Categories linked to accounting, budgets and result management.
CREATE TABLE CCATEGORIAAPLICACAO (
    CodigoEmp CHAR(2),
    Categoria CHAR(2),
    Aplicacao CHAR(15),
    PRIMARY KEY (CodigoEmp, Categoria, Aplicacao)
);

CREATE TABLE CATEMPORCAMENTO (
    CodigoEmp CHAR(2),
    Codigo CHAR(2),
    PRIMARY KEY (CodigoEmp, Codigo)
);

CREATE TABLE CATEGORIAORCAMENTO (
    CodigoEmp CHAR(2),
    Codigo CHAR(2),
    PRIMARY KEY (CodigoEmp, Codigo)
);

CREATE TABLE RATEIODESPESA (
    CodigoEmp CHAR(2),
    CategoriaOri CHAR(2),
    CategoriaDes CHAR(2),
    PRIMARY KEY (CodigoEmp, CategoriaOri, CategoriaDes)
);

CREATE TABLE RATEIORECEITA (
    CodigoEmp CHAR(2),
    CategoriaOri CHAR(2),
    CategoriaDes CHAR(2),
    PRIMARY KEY (CodigoEmp, CategoriaOri, CategoriaDes)
);

CREATE TABLE CATEGORIAGTR (
    CodigoEmp CHAR(2),
    Categoria CHAR(2),
    PRIMARY KEY (CodigoEmp, Categoria)
);
