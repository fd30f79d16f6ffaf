-- Registration, accounting-parameter and bank-movement tables that the shared
-- lookups and finance rules read. Codes are CHAR(n), blank-padded to their
-- width; dates are DATETIME; amounts NUMERIC(15,2).

-- Classes of categories.
CREATE TABLE CLASSECATEGORIA (
    Codigo CHAR(2),
    Nome VARCHAR(60),
    PRIMARY KEY (Codigo)
);

-- General code tables of the suite, one per tag, and the tagged general table.
CREATE TABLE GRLACANL (ACANL_CODIGO CHAR(3), ACANL_DESCRICAO VARCHAR(40), ACANL_ABREVIADA VARCHAR(15), PRIMARY KEY (ACANL_CODIGO));
CREATE TABLE GRLATICO (ATICO_CODIGO CHAR(3), ATICO_DESCRICAO VARCHAR(40), ATICO_ABREVIADA VARCHAR(15), PRIMARY KEY (ATICO_CODIGO));
CREATE TABLE GRLAZONA (AZONA_CODIGO CHAR(3), AZONA_DESCRICAO VARCHAR(40), AZONA_ABREVIADA VARCHAR(15), PRIMARY KEY (AZONA_CODIGO));
CREATE TABLE GRLAMERC (AMERC_CODIGO CHAR(3), AMERC_DESCRICAO VARCHAR(40), AMERC_ABREVIADA VARCHAR(15), PRIMARY KEY (AMERC_CODIGO));
CREATE TABLE GRLASTAP (ASTAP_CODIGO CHAR(3), ASTAP_DESCRICAO VARCHAR(40), ASTAP_ABREVIADA VARCHAR(15), PRIMARY KEY (ASTAP_CODIGO));
CREATE TABLE GRLANTOP (ANTOP_NAT_OPER CHAR(6), ANTOP_DESCRICAO VARCHAR(60), PRIMARY KEY (ANTOP_NAT_OPER));
CREATE TABLE GRLATPVE (ATPVE_CODIGO CHAR(3), ATPVE_DESCRICAO VARCHAR(40), ATPVE_ABREVIADA VARCHAR(15), PRIMARY KEY (ATPVE_CODIGO));
CREATE TABLE GRLASTEM (ASTEM_CODIGO CHAR(2), ASTEM_DESCRICAO VARCHAR(40), ASTEM_ABREVIADA VARCHAR(15), ASTEM_INATIVO CHAR(1), PRIMARY KEY (ASTEM_CODIGO));
CREATE TABLE GRLATPIT (TIPO_ITEM CHAR(3), DESC_TIPO_ITEM VARCHAR(40), ABREV_TIPO_ITEM VARCHAR(15), PRIMARY KEY (TIPO_ITEM));
CREATE TABLE GRLADEST (ADEST_CODIGO CHAR(3), ADEST_DESCRICAO VARCHAR(40), ADEST_ABREVIADA VARCHAR(15), PRIMARY KEY (ADEST_CODIGO));
CREATE TABLE GRLATABS (
    ATABS_TABELA CHAR(4),
    ATABS_CODIGO_ALFA CHAR(10),
    ATABS_DESCRICAO VARCHAR(60),
    ATABS_DESC_ABREV VARCHAR(20),
    PRIMARY KEY (ATABS_TABELA, ATABS_CODIGO_ALFA)
);

-- Payment terms per company and unit.
CREATE TABLE GRLACPAG (
    ACPAG_EMPRESA CHAR(2),
    ACPAG_UNIDADE CHAR(8),
    ACPAG_PRAZO_PAG CHAR(3),
    ACPAG_DESCRICAO VARCHAR(60),
    ACPAG_DESC_ABREV VARCHAR(20),
    PRIMARY KEY (ACPAG_EMPRESA, ACPAG_UNIDADE, ACPAG_PRAZO_PAG)
);

-- Standard history texts per company.
CREATE TABLE HISTORICO (
    CodigoEmp CHAR(2),
    Codigo CHAR(4),
    Nome VARCHAR(60),
    PRIMARY KEY (CodigoEmp, Codigo)
);

-- Ledger accounts of a chart of accounts, and the company's accounting parameters.
CREATE TABLE PLANODETALHE (
    CodigoEmp CHAR(2),
    CodigoPlano CHAR(4),
    CodigoConta CHAR(20),
    Descricao VARCHAR(60),
    Grau INTEGER,
    Grupo CHAR(1),
    Inativa CHAR(1),
    CodigoReduzido VARCHAR(10),
    Sinal CHAR(1),
    PadMonetario CHAR(1),
    Encerramento CHAR(1),
    Resultado CHAR(1),
    ContaResultado VARCHAR(20),
    IncideIRRF CHAR(1),
    ExigeAplicacao CHAR(1),
    ExigeCCusto CHAR(1),
    CodigoAlterna VARCHAR(20),
    PRIMARY KEY (CodigoEmp, CodigoPlano, CodigoConta)
);

CREATE TABLE PARAMCONTABIL (
    CodigoEmp CHAR(2),
    PLANOATUAL CHAR(4),
    MASCARA VARCHAR(30),
    MESFECHAMENTO CHAR(2),
    PRIMARY KEY (CodigoEmp)
);

-- Cost centres of a unit.
CREATE TABLE CENTRODECUSTO (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    CodigoCentro CHAR(10),
    Descricao VARCHAR(60),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoCentro)
);

-- Default bank accounts of a company by type ("AD" advances, "MB" payment voucher).
CREATE TABLE CONTAPADRAO (
    CodigoEmp CHAR(2),
    Tipo CHAR(2),
    CodigoBanco CHAR(3),
    CodigoAgencia CHAR(10),
    CodigoConta CHAR(12),
    PRIMARY KEY (CodigoEmp, Tipo)
);

-- Movements of the companies' bank accounts: Sinal "1" credit, "2" debit;
-- Compensacao empty while the movement is not cleared.
CREATE TABLE MOVIMENTOBANCO (
    CodigoEmp CHAR(2),
    CodigoBanco CHAR(3),
    CodigoAgencia CHAR(10),
    CodigoConta CHAR(12),
    CodigoDocumento CHAR(10),
    Numero CHAR(10),
    Data DATETIME,
    Compensacao DATETIME,
    Sinal CHAR(1),
    Valor NUMERIC(15,2),
    Historico VARCHAR(60),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    Aplicacao CHAR(15),
    Categoria CHAR(2),
    Contabilizado CHAR(1),
    Transferencia CHAR(1),
    Adiantamento CHAR(1),
    CreditoCheque CHAR(1),
    Manual CHAR(1),
    CodigoEmpresa CHAR(5),
    PRIMARY KEY (CodigoEmp, CodigoBanco, CodigoAgencia, CodigoConta, CodigoDocumento, Numero)
);
CREATE INDEX ix_MOVIMENTOBANCO_data ON MOVIMENTOBANCO (CodigoEmp, CodigoBanco, CodigoAgencia, CodigoConta, Data);

-- Receivable instalments handed to a bank in a discount portfolio: the
-- portfolio's account and the debit (D) and credit (C) movements of the operation.
CREATE TABLE PARCCARTDESC (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    BancoCD CHAR(3),
    AgenciaCD CHAR(10),
    ContaCD CHAR(12),
    CarteiraCD CHAR(2),
    DocumentoD CHAR(10),
    NumeroD CHAR(10),
    DocumentoC CHAR(10),
    NumeroC CHAR(10),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela)
);

-- Bank EDI return rows of payable titles (DDA).
CREATE TABLE RETORNOD (
    CODIGOEMP CHAR(2),
    NUMEROSEQ INTEGER,
    ECODIGOUNIDADE CHAR(8),
    ETIPOEMPRESA CHAR(1),
    ECODIGOEMPRESA CHAR(5),
    ECODIGODOCUMENTO CHAR(10),
    ENUMERO CHAR(8),
    ESERIE CHAR(3),
    EPARCELA CHAR(2),
    PRIMARY KEY (CODIGOEMP, NUMEROSEQ)
);
CREATE INDEX ix_RETORNOD_titulo ON RETORNOD (CODIGOEMP, ECODIGOUNIDADE, ETIPOEMPRESA, ECODIGOEMPRESA, ECODIGODOCUMENTO, ENUMERO, ESERIE);

-- Grouping of titles into a generated document: the generated document's key
-- and, with the suffix R, the key of each grouped instalment.
CREATE TABLE DOCAGRUPADOP (
    CODIGOEMP CHAR(2),
    CODIGOUNIDADE CHAR(8),
    TIPOEMPRESA CHAR(1),
    CODIGOEMPRESA CHAR(5),
    CODIGODOCUMENTO CHAR(10),
    NUMERO CHAR(8),
    SERIE CHAR(3),
    CODIGOUNIDADER CHAR(8),
    TIPOEMPRESAR CHAR(1),
    CODIGOEMPRESAR CHAR(5),
    CODIGODOCUMENTOR CHAR(10),
    NUMEROR CHAR(8),
    SERIER CHAR(3),
    PARCELAR CHAR(2),
    PRIMARY KEY (CODIGOEMP, CODIGOUNIDADER, TIPOEMPRESAR, CODIGOEMPRESAR, CODIGODOCUMENTOR, NUMEROR, SERIER, PARCELAR)
);
CREATE INDEX ix_DOCAGRUPADOP_gerado ON DOCAGRUPADOP (CODIGOEMP, CODIGOUNIDADE, TIPOEMPRESA, CODIGOEMPRESA, CODIGODOCUMENTO, NUMERO, SERIE);

CREATE TABLE DOCAGRUPADOR (
    CODIGOEMP CHAR(2),
    CODIGOUNIDADE CHAR(8),
    CODIGODOCUMENTO CHAR(10),
    NUMERO CHAR(8),
    SERIE CHAR(3),
    CODIGOUNIDADER CHAR(8),
    CODIGODOCUMENTOR CHAR(10),
    NUMEROR CHAR(8),
    SERIER CHAR(3),
    PARCELAR CHAR(2),
    PRIMARY KEY (CODIGOEMP, CODIGOUNIDADER, CODIGODOCUMENTOR, NUMEROR, SERIER, PARCELAR)
);
CREATE INDEX ix_DOCAGRUPADOR_gerado ON DOCAGRUPADOR (CODIGOEMP, CODIGOUNIDADE, CODIGODOCUMENTO, NUMERO, SERIE);
