-- Receivable and payable ledgers, their payment instruments and the code tables
-- that the range filters and pickers refer to. Codes are CHAR(n), blank-padded
-- to their width; dates are DATETIME; amounts NUMERIC(15,2), rates NUMERIC(15,6).

-- Business partners (not per company).
CREATE TABLE SUPAEMPR (
    AEMPR_TIPO CHAR(1),
    AEMPR_CODIGO CHAR(5),
    AEMPR_NOME_ABREV VARCHAR(20),
    AEMPR_RAZAO_SOCIAL VARCHAR(60),
    AEMPR_CGC CHAR(15),
    AEMPR_CPF CHAR(11),
    AEMPR_CGC_CPF CHAR(1),
    AEMPR_STATUS CHAR(2),
    AEMPR_NOME_CONT1 VARCHAR(40),
    AEMPR_FONE_CONT1 VARCHAR(20),
    AEMPR_TELEX_CONT1 VARCHAR(20),
    AEMPR_FAX_CONT1 VARCHAR(20),
    AEMPR_CONTA VARCHAR(20),
    -- address, registration and further contacts (the partner registration sheet)
    AEMPR_RUA_AV VARCHAR(60),
    AEMPR_NRO VARCHAR(10),
    AEMPR_COMPL VARCHAR(30),
    AEMPR_BAIRRO_DIST VARCHAR(40),
    AEMPR_CIDADE VARCHAR(40),
    AEMPR_ESTADO CHAR(2),
    AEMPR_PAIS VARCHAR(30),
    AEMPR_CEP CHAR(8),
    AEMPR_INSC_MUN VARCHAR(20),
    AEMPR_INSC_EST VARCHAR(20),
    AEMPR_DT_ULT_ATUAL DATETIME,
    AEMPR_DT_CADASTRO DATETIME,
    AEMPR_REPR CHAR(5),
    AEMPR_NOME_CONT2 VARCHAR(40),
    AEMPR_FONE_CONT2 VARCHAR(20),
    AEMPR_TELEX_CONT2 VARCHAR(20),
    AEMPR_FAX_CONT2 VARCHAR(20),
    AEMPR_NOME_CONT3 VARCHAR(40),
    AEMPR_FONE_CONT3 VARCHAR(20),
    AEMPR_TELEX_CONT3 VARCHAR(20),
    PRIMARY KEY (AEMPR_TIPO, AEMPR_CODIGO)
);
CREATE INDEX ix_SUPAEMPR_cgc ON SUPAEMPR (AEMPR_CGC);

-- Receivable documents.
CREATE TABLE DOCUMENTOR (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    Status CHAR(2),
    Emissao DATETIME,
    Chegada DATETIME,
    Competencia DATETIME,
    Moeda CHAR(5),
    ValorTotal NUMERIC(15,2),
    DocRef CHAR(20),
    NumRef CHAR(8),
    Historico VARCHAR(255),
    Cadastro DATETIME,
    MatrCad CHAR(15),
    CodigoMatricula CHAR(15),
    UltAlteracao DATETIME,
    MatrMov CHAR(15),
    UltEfetivacao DATETIME,
    MatrEfe CHAR(15),
    Manual CHAR(1),
    DocumentoOrigem CHAR(10),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero)
);
CREATE INDEX ix_DOCUMENTOR_partner ON DOCUMENTOR (TipoEmpresa, CodigoEmpresa);
CREATE INDEX ix_DOCUMENTOR_emissao ON DOCUMENTOR (CodigoEmp, Emissao);
CREATE INDEX ix_DOCUMENTOR_docref ON DOCUMENTOR (CodigoEmp, DocRef);

-- Receivable instalments.
CREATE TABLE PARCELAR (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    Emissao DATETIME,
    Vencimento DATETIME,
    Programada DATETIME,
    Recebimento DATETIME,
    Movimento DATETIME,
    DoctoRecebimento CHAR(10),
    NumeroRecebimento CHAR(10),
    BancoCobranca CHAR(3),
    AgenciaCobranca CHAR(10),
    ContaCobranca CHAR(12),
    CodigoCarteira CHAR(2),
    IDBancaria VARCHAR(20),
    RefBancaria VARCHAR(20),
    BancoRecebimento CHAR(3),
    AgenciaRecebimento CHAR(10),
    ContaRecebimento CHAR(12),
    Valor NUMERIC(15,2),
    ValorOutroC NUMERIC(15,2),
    ValorOutroD NUMERIC(15,2),
    ValorDesconto NUMERIC(15,2),
    ValorJuros NUMERIC(15,2),
    ValorMulta NUMERIC(15,2),
    ValorIRRF NUMERIC(15,2),
    ValorINSS NUMERIC(15,2),
    ValorCSLL NUMERIC(15,2),
    ValorCOFINS NUMERIC(15,2),
    ValorPIS NUMERIC(15,2),
    ValorISS NUMERIC(15,2),
    ValorDescontoP NUMERIC(15,2),
    PercentualDesctP NUMERIC(15,6),
    PercentualJurosP NUMERIC(15,6),
    ValorMultaP NUMERIC(15,2),
    PercentualMultaP NUMERIC(15,6),
    ValorPrincipal NUMERIC(15,2),
    ValorBaseComissao NUMERIC(15,2),
    Contabilizado CHAR(1),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela)
);
CREATE INDEX ix_PARCELAR_vencimento ON PARCELAR (CodigoEmp, Vencimento);
CREATE INDEX ix_PARCELAR_recebimento ON PARCELAR (CodigoEmp, Recebimento);
CREATE INDEX ix_PARCELAR_cobranca ON PARCELAR (CodigoEmp, BancoCobranca, AgenciaCobranca, ContaCobranca);
CREATE INDEX ix_PARCELAR_doctorecebimento ON PARCELAR (CodigoEmp, DoctoRecebimento);

-- Receivable allocation lines (application and category of each instalment).
CREATE TABLE APLICACAOR (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    CodigoAplicacao CHAR(15),
    CodigoCategoria CHAR(2),
    Valor NUMERIC(15,2),
    ValorAcrescimo NUMERIC(15,2),
    ValorDesconto NUMERIC(15,2),
    Emissao DATETIME,
    Vencimento DATETIME,
    Recebimento DATETIME,
    PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela, CodigoAplicacao, CodigoCategoria)
);
CREATE INDEX ix_APLICACAOR_aplicacao ON APLICACAOR (CodigoEmp, CodigoAplicacao);
CREATE INDEX ix_APLICACAOR_vencimento ON APLICACAOR (CodigoEmp, Vencimento);

-- Receivable observation lines.
CREATE TABLE OBSERVACAOR (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    Linha INTEGER,
    OBSERVACAO VARCHAR(255),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela, Linha)
);

-- Collection follow-up of receivable documents and its status codes.
CREATE TABLE HistoricoR (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    REGISTRO DATETIME,
    HORA CHAR(4),
    CONTATO VARCHAR(60),
    ASSUNTO VARCHAR(60),
    HISTORICO TEXT,
    MATRICULA CHAR(15),
    CONCLUIDO CHAR(1),
    STATUS CHAR(2),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, REGISTRO, HORA)
);

CREATE TABLE STATUSHCOB (
    CODIGO CHAR(2),
    DESCRICAO VARCHAR(40),
    ATIVO CHAR(1),
    PRIMARY KEY (CODIGO)
);

-- Payable documents: the partner is part of the key.
CREATE TABLE DOCUMENTOP (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Status CHAR(2),
    Emissao DATETIME,
    Chegada DATETIME,
    Competencia DATETIME,
    Moeda CHAR(5),
    ValorTotal NUMERIC(15,2),
    DocRef CHAR(20),
    NumRef CHAR(8),
    Historico VARCHAR(255),
    Autorizacao DATETIME,
    CodigoMatricula CHAR(15),
    Cadastro DATETIME,
    MatrCad CHAR(15),
    UltAlteracao DATETIME,
    MatrMov CHAR(15),
    UltEfetivacao DATETIME,
    MatrEfe CHAR(15),
    Manual CHAR(1),
    DocumentoOrigem CHAR(10),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero)
);
CREATE INDEX ix_DOCUMENTOP_partner ON DOCUMENTOP (TipoEmpresa, CodigoEmpresa);
CREATE INDEX ix_DOCUMENTOP_emissao ON DOCUMENTOP (CodigoEmp, Emissao);
CREATE INDEX ix_DOCUMENTOP_docref ON DOCUMENTOP (CodigoEmp, DocRef);

-- Payable instalments.
CREATE TABLE PARCELAP (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    Emissao DATETIME,
    Vencimento DATETIME,
    Programada DATETIME,
    Recebimento DATETIME,
    Movimento DATETIME,
    DoctoRecebimento CHAR(10),
    NumeroRecebimento CHAR(10),
    BancoCobranca CHAR(3),
    AgenciaCobranca CHAR(10),
    ContaCobranca CHAR(12),
    CodigoCarteira CHAR(2),
    IDBancaria VARCHAR(20),
    RefBancaria VARCHAR(20),
    BancoRecebimento CHAR(3),
    AgenciaRecebimento CHAR(10),
    ContaRecebimento CHAR(12),
    Valor NUMERIC(15,2),
    ValorOutroC NUMERIC(15,2),
    ValorOutroD NUMERIC(15,2),
    ValorDesconto NUMERIC(15,2),
    ValorJuros NUMERIC(15,2),
    ValorMulta NUMERIC(15,2),
    ValorIRRF NUMERIC(15,2),
    ValorINSS NUMERIC(15,2),
    ValorCSLL NUMERIC(15,2),
    ValorCOFINS NUMERIC(15,2),
    ValorPIS NUMERIC(15,2),
    ValorISS NUMERIC(15,2),
    ValorRURAL NUMERIC(15,2),
    ValorRAT NUMERIC(15,2),
    ValorSENAR NUMERIC(15,2),
    ValorDescontoP NUMERIC(15,2),
    PercentualDesctP NUMERIC(15,6),
    PercentualJurosP NUMERIC(15,6),
    ValorMultaP NUMERIC(15,2),
    PercentualMultaP NUMERIC(15,6),
    ValorPrincipal NUMERIC(15,2),
    ValorBaseComissao NUMERIC(15,2),
    Contabilizado CHAR(1),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela)
);
CREATE INDEX ix_PARCELAP_vencimento ON PARCELAP (CodigoEmp, Vencimento);
CREATE INDEX ix_PARCELAP_recebimento ON PARCELAP (CodigoEmp, Recebimento);
CREATE INDEX ix_PARCELAP_partner ON PARCELAP (TipoEmpresa, CodigoEmpresa);
CREATE INDEX ix_PARCELAP_cobranca ON PARCELAP (CodigoEmp, BancoCobranca, AgenciaCobranca, ContaCobranca);
CREATE INDEX ix_PARCELAP_doctorecebimento ON PARCELAP (CodigoEmp, DoctoRecebimento);

-- Payable allocation lines.
CREATE TABLE APLICACAOP (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    CodigoAplicacao CHAR(15),
    CodigoCategoria CHAR(2),
    Valor NUMERIC(15,2),
    ValorAcrescimo NUMERIC(15,2),
    ValorDesconto NUMERIC(15,2),
    Emissao DATETIME,
    Vencimento DATETIME,
    Recebimento DATETIME,
    PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela, CodigoAplicacao, CodigoCategoria)
);
CREATE INDEX ix_APLICACAOP_aplicacao ON APLICACAOP (CodigoEmp, CodigoAplicacao);
CREATE INDEX ix_APLICACAOP_vencimento ON APLICACAOP (CodigoEmp, Vencimento);

-- Payable observation lines.
CREATE TABLE OBSERVACAOP (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    Linha INTEGER,
    OBSERVACAO VARCHAR(255),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela, Linha)
);

-- Payment instruments of payables: batch, cheque, credit to the payee's account.
CREATE TABLE BORDERO (
    CodigoEmp CHAR(2),
    Bordero CHAR(10),
    linha INTEGER,
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    CodigoBanco CHAR(3),
    CodigoAgencia CHAR(10),
    CodigoConta CHAR(12),
    ValorBordero NUMERIC(15,2),
    Vencimento DATETIME,
    Impressao DATETIME,
    MatrImp CHAR(15),
    Efetivacao DATETIME,
    MatrEfe CHAR(15),
    PRIMARY KEY (CodigoEmp, Bordero, linha)
);
CREATE INDEX ix_BORDERO_parcela ON BORDERO (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela);

CREATE TABLE CHEQUE (
    CodigoEmp CHAR(2),
    CodigoBanco CHAR(3),
    CodigoAgencia CHAR(10),
    CodigoConta CHAR(12),
    CHEQUE CHAR(10),
    linha INTEGER,
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    PORTADOR VARCHAR(60),
    Vencimento DATETIME,
    ValorCheque NUMERIC(15,2),
    Impressao DATETIME,
    MatrImp CHAR(15),
    Efetivacao DATETIME,
    MatrEfe CHAR(15),
    PRIMARY KEY (CodigoEmp, CodigoBanco, CodigoAgencia, CodigoConta, CHEQUE, linha)
);
CREATE INDEX ix_CHEQUE_parcela ON CHEQUE (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela);

CREATE TABLE CREDITOCONTA (
    CodigoEmp CHAR(2),
    NumeroSeq CHAR(10),
    linha INTEGER,
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    CodigoBanco CHAR(3),
    CodigoAgencia CHAR(10),
    CodigoConta CHAR(12),
    ValorCreditado NUMERIC(15,2),
    Vencimento DATETIME,
    Impressao DATETIME,
    MatrImp CHAR(15),
    Efetivacao DATETIME,
    MatrEfe CHAR(15),
    PRIMARY KEY (CodigoEmp, NumeroSeq, linha)
);
CREATE INDEX ix_CREDITOCONTA_parcela ON CREDITOCONTA (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela);

-- Code tables.
CREATE TABLE UNIDADE (
    CodigoEmp CHAR(2),
    Codigo CHAR(8),
    Nome VARCHAR(60),
    NomeAbrev VARCHAR(20),
    Estado CHAR(2),
    Cidade VARCHAR(30),
    PRIMARY KEY (CodigoEmp, Codigo)
);

CREATE TABLE BANCO (
    CodigoEmp CHAR(2),
    Codigo CHAR(3),
    Nome VARCHAR(60),
    Moeda CHAR(5),
    AgenciaBanco CHAR(10),
    PRIMARY KEY (CodigoEmp, Codigo)
);

CREATE TABLE AGENCIA (
    CodigoEmp CHAR(2),
    CodigoBanco CHAR(3),
    Codigo CHAR(10),
    Nome VARCHAR(60),
    ContaAgencia CHAR(12),
    PRIMARY KEY (CodigoEmp, CodigoBanco, Codigo)
);

CREATE TABLE CONTA (
    CodigoEmp CHAR(2),
    CodigoBanco CHAR(3),
    CodigoAgencia CHAR(10),
    Codigo CHAR(12),
    Descricao VARCHAR(60),
    CONTACONTABIL VARCHAR(20),
    FLUXOCAIXA CHAR(1),
    INATIVA CHAR(1),
    INTERNA CHAR(1),
    Identificacao VARCHAR(20),
    ValorMaximoBol NUMERIC(15,2),
    ValorMinimoBol NUMERIC(15,2),
    GeraEDI CHAR(1),
    PRIMARY KEY (CodigoEmp, CodigoBanco, CodigoAgencia, Codigo)
);

CREATE TABLE CARTEIRA (
    CodigoEmp CHAR(2),
    CodigoBanco CHAR(3),
    Codigo CHAR(2),
    Descricao VARCHAR(60),
    DESCONTO CHAR(1),
    CAUCAO CHAR(1),
    GARANTIA CHAR(1),
    PRIMARY KEY (CodigoEmp, CodigoBanco, Codigo)
);

CREATE TABLE FORMAPAGAMENTO (
    CodigoEmp CHAR(2),
    CodigoBanco CHAR(3),
    Codigo CHAR(2),
    Descricao VARCHAR(60),
    PRIMARY KEY (CodigoEmp, CodigoBanco, Codigo)
);

-- Currencies and their quotations (not per company); quotation dates are "YYYYMMDD" text.
CREATE TABLE GRLAMOED (
    AMOED_CODIGO CHAR(5),
    AMOED_DESCRICAO VARCHAR(40),
    PRIMARY KEY (AMOED_CODIGO)
);

-- A currency may have several quotations on one date (the rate lookup takes
-- the highest), so the rate is part of the key.
CREATE TABLE GRLACOTA (
    ACOTA_MOEDA_COTA CHAR(5),
    ACOTA_DATA_COTA CHAR(8),
    ACOTA_VALOR_COTA NUMERIC(15,6),
    PRIMARY KEY (ACOTA_MOEDA_COTA, ACOTA_DATA_COTA, ACOTA_VALOR_COTA)
);

-- Applications: contracts, projects and other cost objects (not per company).
CREATE TABLE GRLAAPLC (
    AAPLC_CODIGO CHAR(15),
    AAPLC_DESCRICAO VARCHAR(60),
    AAPLC_ABREVIADA VARCHAR(20),
    AAPLC_DATA_CAD CHAR(8),
    AAPLC_DATA_INI CHAR(8),
    AAPLC_DATA_ATU CHAR(8),
    AAPLC_DATA_ENC CHAR(8),
    AAPLC_MATR_ENC CHAR(15),
    AAPLC_STATUS CHAR(1),
    AAPLC_ENCERRADA CHAR(1),
    AAPLC_TIPO_EMPR CHAR(1),
    AAPLC_COD_EMPR CHAR(5),
    PRIMARY KEY (AAPLC_CODIGO)
);

-- Revenue and expense categories (not per company).
CREATE TABLE CATEGORIA (
    Codigo CHAR(2),
    Nome VARCHAR(60),
    CLASSE CHAR(2),
    GRUPO CHAR(2),
    PERMADIANT CHAR(1),
    CODIGOALT VARCHAR(10),
    DESCRICAO VARCHAR(60),
    Inativa CHAR(1),
    PermTransf CHAR(1),
    ContaContabil VARCHAR(20),
    PRIMARY KEY (Codigo)
);

-- Document types, also the settling document codes.
CREATE TABLE DOCUMENTO (
    CodigoEmp CHAR(2),
    Codigo CHAR(10),
    Nome VARCHAR(60),
    TIPO CHAR(1),
    SINAL CHAR(1),
    Contabiliza CHAR(1),
    Aplicacao CHAR(1),
    Codigohist CHAR(4),
    IncideImp CHAR(1),
    SeqAutomatica CHAR(1),
    Compensa CHAR(1),
    CalculaSC CHAR(1),
    PRIMARY KEY (CodigoEmp, Codigo)
);
