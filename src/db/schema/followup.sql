-- The collection follow-up log of a business partner, and the registration
-- data of partners that the registration sheet reads. Codes are CHAR(n),
-- blank-padded to their width; dates are DATETIME; amounts NUMERIC(15,2).

-- One row per contact with a partner about what it owes; the partner's, not a company's.
CREATE TABLE HISTCOBRANCA (
    TIPOEMPRESA CHAR(1),
    CODIGOEMPRESA CHAR(5),
    REGISTRO DATETIME,
    HORA CHAR(4),
    STATUS CHAR(2),
    CONTATO VARCHAR(55),
    ASSUNTO VARCHAR(55),
    HISTORICO VARCHAR(2000),
    DOCUMENTO VARCHAR(255),
    CONCLUIDO CHAR(1),
    MATRICULA CHAR(15),
    MATRCAD CHAR(15),
    DATACAD DATETIME,
    MATRALT CHAR(15),
    DATAALT DATETIME,
    MATRCON CHAR(15),
    DATACON DATETIME,
    PRIMARY KEY (TIPOEMPRESA, CODIGOEMPRESA, REGISTRO, HORA)
);
CREATE INDEX ix_HISTCOBRANCA_status ON HISTCOBRANCA (STATUS);

-- Account holders, their numbers, phones and e-mail addresses.
CREATE TABLE InfoExtCFT (
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    NomeTitular1 VARCHAR(60),
    NomeTitular2 VARCHAR(60),
    NomeTitular3 VARCHAR(60),
    CGCTitular1 CHAR(14),
    CGCTitular2 CHAR(14),
    CGCTitular3 CHAR(14),
    CPFTitular1 CHAR(11),
    CPFTitular2 CHAR(11),
    CPFTitular3 CHAR(11),
    Telefone1 VARCHAR(20),
    Telefone2 VARCHAR(20),
    Telefone3 VARCHAR(20),
    EMail1 VARCHAR(80),
    EMail2 VARCHAR(80),
    PRIMARY KEY (TipoEmpresa, CodigoEmpresa)
);

-- Representatives: their zone and kind of commission.
CREATE TABLE SUPADREP (
    ADREP_TIPO CHAR(1),
    ADREP_CODIGO CHAR(5),
    ADREP_ZONA_ATUA CHAR(3),
    ADREP_TIPO_COMI CHAR(3),
    PRIMARY KEY (ADREP_TIPO, ADREP_CODIGO)
);

-- Credit data of a partner, the credit situations and the bands of credit limit.
CREATE TABLE InfoCredCFT (
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    SituacaoCred CHAR(2),
    LimiteCred NUMERIC(15,2),
    Mercado CHAR(3),
    PRIMARY KEY (TipoEmpresa, CodigoEmpresa)
);
CREATE TABLE SituacaoCred (
    Codigo CHAR(2),
    Nome VARCHAR(40),
    PRIMARY KEY (Codigo)
);
CREATE TABLE TabLimCred (
    Codigo CHAR(2),
    Descricao VARCHAR(40),
    QtdReferencias NUMERIC(15,2),
    Referencia NUMERIC(15,2),
    PRIMARY KEY (Codigo)
);

-- The bank through which the partner's receivables are collected.
CREATE TABLE InfoCobCFT (
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoBanco CHAR(3),
    CodigoAgencia CHAR(10),
    CodigoConta CHAR(12),
    CodigoCarteira CHAR(2),
    PRIMARY KEY (TipoEmpresa, CodigoEmpresa)
);

-- The bank data used to pay the partner, per company and unit.
CREATE TABLE CPAAEMDF (
    AEMDF_EMPRESA CHAR(2),
    AEMDF_UNIDADE CHAR(8),
    AEMDF_TIPO CHAR(1),
    AEMDF_CODIGO CHAR(5),
    AEMDF_BANCO CHAR(3),
    AEMDF_AGENCIA CHAR(10),
    AEMDF_CONTA_CORR CHAR(12),
    AEMDF_FORMA_PGTO CHAR(2),
    PRIMARY KEY (AEMDF_EMPRESA, AEMDF_UNIDADE, AEMDF_TIPO, AEMDF_CODIGO)
);
CREATE INDEX ix_CPAAEMDF_partner ON CPAAEMDF (AEMDF_TIPO, AEMDF_CODIGO);

-- The partner's PIX key for transfers.
CREATE TABLE INFOPIXCFT (
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CHAVEPIX VARCHAR(77),
    PRIMARY KEY (TipoEmpresa, CodigoEmpresa)
);

-- Alternative addresses of a partner, numbered.
CREATE TABLE SUPAENDR (
    AENDR_TIPO_EMPR CHAR(1),
    AENDR_CODIGO CHAR(5),
    AENDR_NUM_ENDER INTEGER,
    AENDR_RUA_AV VARCHAR(60),
    AENDR_NRO VARCHAR(10),
    AENDR_COMPL VARCHAR(30),
    AENDR_BAIRRO_DIST VARCHAR(40),
    AENDR_CEP CHAR(8),
    AENDR_CIDADE VARCHAR(40),
    AENDR_ESTADO CHAR(2),
    AENDR_PAIS VARCHAR(30),
    AENDR_CGC_CPF CHAR(1),
    AENDR_CGC CHAR(15),
    AENDR_CPF CHAR(11),
    AENDR_INSC_EST VARCHAR(20),
    PRIMARY KEY (AENDR_TIPO_EMPR, AENDR_CODIGO, AENDR_NUM_ENDER)
);
