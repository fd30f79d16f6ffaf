-- What the single-instalment and single-document browsers and their viewers read.

-- Commissions of a receivable instalment, per representative.
CREATE TABLE COMISSAOR (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    TipoRep CHAR(1),
    CodigoRep CHAR(5),
    PercentualComissao NUMERIC(15,6),
    ValorComissao NUMERIC(15,2),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela, TipoRep, CodigoRep)
);

-- Bank EDI: the remittances sent to the bank and the returns received from it,
-- one row per instalment and file (the settlement screens read them too).
CREATE TABLE REMESSAR (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    RefBancaria VARCHAR(20),
    Ocorrencia CHAR(10),
    Arquivo VARCHAR(60),
    Sequencia INTEGER,
    DataProcesso DATETIME,
    MatrEnvio CHAR(15),
    BancoCobranca CHAR(3),
    AgenciaCobranca CHAR(10),
    ContaCobranca CHAR(12),
    Vencimento DATETIME,
    Valor NUMERIC(15,2),
    Emissao DATETIME,
    DataOcorrencia DATETIME,
    IdBancaria VARCHAR(20),
    CodigoCarteira CHAR(2),
    EmiteBoletaBanco CHAR(1)
);
CREATE INDEX ix_REMESSAR_ref ON REMESSAR (CodigoEmp, RefBancaria);
CREATE INDEX ix_REMESSAR_parcela ON REMESSAR (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela);

CREATE TABLE RETORNOR (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    RefBancaria VARCHAR(20),
    Ocorrencia CHAR(10),
    Arquivo VARCHAR(60),
    Sequencia INTEGER,
    DataProcesso DATETIME,
    DataOcorrencia DATETIME,
    MatrEfe CHAR(15),
    ValorPago NUMERIC(15,2),
    ValorJuros NUMERIC(15,2),
    ValorDesconto NUMERIC(15,2),
    Vencimento DATETIME,
    IdBancaria VARCHAR(20),
    Banco CHAR(3),
    Agencia CHAR(10),
    Conta CHAR(12),
    CodigoCarteira CHAR(2),
    DataRetorno DATETIME,
    ValorDespCobr NUMERIC(15,2),
    DataCredito DATETIME
);
CREATE INDEX ix_RETORNOR_ref ON RETORNOR (CodigoEmp, RefBancaria);
CREATE INDEX ix_RETORNOR_parcela ON RETORNOR (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela);

CREATE TABLE REMESSAP (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    RefBancaria VARCHAR(20),
    Ocorrencia CHAR(10),
    Arquivo VARCHAR(60),
    Sequencia INTEGER,
    DataProcesso DATETIME,
    MatrEnvio CHAR(15),
    BancoCobranca CHAR(3),
    AgenciaCobranca CHAR(10),
    ContaCobranca CHAR(12),
    Vencimento DATETIME,
    Valor NUMERIC(15,2),
    Emissao DATETIME,
    DataOcorrencia DATETIME,
    IdBancaria VARCHAR(20),
    CodigoCarteira CHAR(2),
    TipoOperacao CHAR(2),
    TipoPagamento CHAR(2)
);
CREATE INDEX ix_REMESSAP_ref ON REMESSAP (CodigoEmp, RefBancaria);
CREATE INDEX ix_REMESSAP_parcela ON REMESSAP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela);

CREATE TABLE RETORNOP (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    RefBancaria VARCHAR(20),
    Ocorrencia CHAR(10),
    Arquivo VARCHAR(60),
    Sequencia INTEGER,
    DataProcesso DATETIME,
    DataOcorrencia DATETIME,
    MatrEfe CHAR(15),
    ValorPago NUMERIC(15,2),
    ValorJuros NUMERIC(15,2),
    ValorDesconto NUMERIC(15,2),
    Vencimento DATETIME,
    IdBancaria VARCHAR(20),
    Banco CHAR(3),
    Agencia CHAR(10),
    Conta CHAR(12),
    CodigoCarteira CHAR(2),
    DataRetorno DATETIME
);
CREATE INDEX ix_RETORNOP_ref ON RETORNOP (CodigoEmp, RefBancaria);
CREATE INDEX ix_RETORNOP_parcela ON RETORNOP (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela);

-- When and by whom a receivable's service invoice was printed.
CREATE TABLE DOCIMPRESSOR (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Impressao DATETIME,
    MatrImp CHAR(15),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero)
);

-- Withholding calculations of a receivable instalment, one row per update.
CREATE TABLE InfoFiscalR (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    Dataatu DATETIME,
    PERCIRRF NUMERIC(15,6), ValorBIRRF NUMERIC(15,2), ValorRetIRRF NUMERIC(15,2), DataBIRRF DATETIME, ValorIRRF NUMERIC(15,2),
    PERCINSS NUMERIC(15,6), ValorBINSS NUMERIC(15,2), ValorRetINSS NUMERIC(15,2), DataBINSS DATETIME, ValorINSS NUMERIC(15,2),
    PERCCSLL NUMERIC(15,6), ValorBCSLL NUMERIC(15,2), ValorRetCSLL NUMERIC(15,2), DataBCSLL DATETIME, ValorCSLL NUMERIC(15,2),
    PERCCOFINS NUMERIC(15,6), ValorBCOFINS NUMERIC(15,2), ValorRetCOFINS NUMERIC(15,2), DataBCOFINS DATETIME, ValorCOFINS NUMERIC(15,2),
    PERCPIS NUMERIC(15,6), ValorBPIS NUMERIC(15,2), ValorRetPIS NUMERIC(15,2), DataBPIS DATETIME, ValorPIS NUMERIC(15,2),
    PERCISS NUMERIC(15,6), ValorBISS NUMERIC(15,2), ValorRetISS NUMERIC(15,2), DataBISS DATETIME, ValorISS NUMERIC(15,2),
    ChaveDPS VARCHAR(44),
    ChaveNFse VARCHAR(44),
    Observacao VARCHAR(255),
    CodigoMatricula CHAR(15),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela, Dataatu)
);

-- Service-invoice data of a payable document.
CREATE TABLE InfoFiscalP (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Competencia CHAR(8),
    Simples CHAR(1),
    UFServPrest CHAR(2),
    CidadeServPrest VARCHAR(30),
    CodigoCNAE CHAR(7),
    TipoTribServ CHAR(2),
    CodBeneficio CHAR(3),
    CodigoObra VARCHAR(15),
    RespTecnica VARCHAR(15),
    ChaveNFse VARCHAR(44),
    CodServFed CHAR(5),
    CodServMun CHAR(8),
    Aliquota NUMERIC(15,2),
    ValorServico NUMERIC(15,2),
    ValorDeducao NUMERIC(15,2),
    ValorISS NUMERIC(15,2),
    DescServico VARCHAR(4000),
    StatusNFS CHAR(1),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero)
);

CREATE TABLE DocEnvioNFSP (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Envio DATETIME,
    MatrEnvio CHAR(15),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero)
);

-- Tax documents generated from a payable document (the referring columns end in R).
CREATE TABLE DOCIMPOSTOP (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    Cadastro DATETIME,
    CodigoImposto CHAR(10),
    ValorImposto NUMERIC(15,2),
    CodigoUnidadeR CHAR(8),
    TipoEmpresaR CHAR(1),
    CodigoEmpresaR CHAR(5),
    CodigoDocumentoR CHAR(10),
    SerieR CHAR(3),
    NumeroR CHAR(8),
    ParcelaR CHAR(2),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela)
);
CREATE INDEX ix_DOCIMPOSTOP_ref ON DOCIMPOSTOP (CodigoEmp, CodigoUnidadeR, TipoEmpresaR, CodigoEmpresaR, CodigoDocumentoR, SerieR, NumeroR);

CREATE TABLE CODBARRASP (
    CodigoEmp CHAR(2),
    CodigoUnidade CHAR(8),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    CodigoDocumento CHAR(10),
    Serie CHAR(3),
    Numero CHAR(8),
    Parcela CHAR(2),
    CodigoBarras VARCHAR(60),
    PRIMARY KEY (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela)
);

-- Service taxation codes.
CREATE TABLE CodTTribServ (Codigo CHAR(2), Descricao VARCHAR(60), PRIMARY KEY (Codigo));
CREATE TABLE CodTBeneficio (Codigo CHAR(3), Descricao VARCHAR(60), PRIMARY KEY (Codigo));
CREATE TABLE CODSERVFED (Estado CHAR(2), Cidade VARCHAR(30), CodNFSE CHAR(5), Descricao VARCHAR(120),
                         PRIMARY KEY (Estado, Cidade, CodNFSE));
CREATE TABLE CODRECMUN (Estado CHAR(2), Cidade VARCHAR(30), CodNFSE CHAR(8), Descricao VARCHAR(120),
                        PRIMARY KEY (Estado, Cidade, CodNFSE));
CREATE TABLE GRLAUFED (UNIDADE_FEDERACAO CHAR(2), DESCRICAO_UF VARCHAR(40), PRIMARY KEY (UNIDADE_FEDERACAO));
CREATE TABLE GRLAMUNI (UNIDADE_FEDERACAO CHAR(2), MUNICIPIO VARCHAR(30), DESCRICAO_MUNICIPIO VARCHAR(60),
                       PRIMARY KEY (UNIDADE_FEDERACAO, MUNICIPIO));

-- Tables of the suite's sales, purchasing and engineering programs that the
-- origin viewers read (dates as "YYYYMMDD" text).
CREATE TABLE ENGAITCD (AITCD_COD_ITEM CHAR(15), AITCD_DESCRICAO VARCHAR(60), PRIMARY KEY (AITCD_COD_ITEM));

CREATE TABLE VNDANFCD (
    ANFCD_EMPRESA CHAR(2), ANFCD_UNIDADE CHAR(8), ANFCD_TIPO_NOTA CHAR(1), ANFCD_NUM_NOTA CHAR(10),
    ANFCD_NATU_OPER CHAR(6), ANFCD_FLAG_NOTA CHAR(1), ANFCD_DATA_EMISSAO CHAR(8), ANFCD_DATA_CAD CHAR(8),
    ANFCD_TIPO_REPRE CHAR(1), ANFCD_REPRE CHAR(5),
    PRIMARY KEY (ANFCD_EMPRESA, ANFCD_UNIDADE, ANFCD_TIPO_NOTA, ANFCD_NUM_NOTA)
);
CREATE TABLE VNDANFLN (
    ANFLN_EMPRESA CHAR(2), ANFLN_UNIDADE CHAR(8), ANFLN_TIPO_NOTA CHAR(1), ANFLN_NUM_NOTA CHAR(10),
    ANFLN_LINHA_NOTA INTEGER, ANFLN_PRODUTO CHAR(15), ANFLN_QTD_ENTR NUMERIC(15,3), ANFLN_VALOR_LINHA NUMERIC(15,2),
    ANFLN_PEDIDO CHAR(10), ANFLN_LINHA_PED INTEGER, ANFLN_ENTRE_PED INTEGER, ANFLN_APLICACAO CHAR(15),
    PRIMARY KEY (ANFLN_EMPRESA, ANFLN_UNIDADE, ANFLN_TIPO_NOTA, ANFLN_NUM_NOTA, ANFLN_LINHA_NOTA)
);
CREATE TABLE VNDANFDU (
    ANFDU_EMPRESA CHAR(2), ANFDU_UNIDADE CHAR(8), ANFDU_TIPO_NOTA CHAR(1), ANFDU_NUM_NOTA CHAR(10),
    ANFDU_DUPLICATA CHAR(10), ANFDU_DATA_FAT CHAR(8), ANFDU_VALOR_DUPL NUMERIC(15,2), ANFDU_MOEDA CHAR(5),
    PRIMARY KEY (ANFDU_EMPRESA, ANFDU_UNIDADE, ANFDU_TIPO_NOTA, ANFDU_NUM_NOTA, ANFDU_DUPLICATA)
);
CREATE TABLE VNDAPECD (
    APECD_EMPRESA CHAR(2), APECD_UNIDADE CHAR(8), APECD_PEDIDO CHAR(10), APECD_TIPO CHAR(3),
    APECD_COND_PGTO CHAR(3), APECD_DATA_EMISSAO CHAR(8), APECD_DATA_CADAST CHAR(8),
    APECD_TIPO_REPRE CHAR(1), APECD_REPRE CHAR(5),
    PRIMARY KEY (APECD_EMPRESA, APECD_UNIDADE, APECD_PEDIDO)
);
CREATE TABLE VNDAPEIT (
    APEIT_EMPRESA CHAR(2), APEIT_UNIDADE CHAR(8), APEIT_PEDIDO CHAR(10), APEIT_LINHA INTEGER,
    APEIT_COD_ITEM CHAR(15), APEIT_APLICACAO CHAR(15),
    PRIMARY KEY (APEIT_EMPRESA, APEIT_UNIDADE, APEIT_PEDIDO, APEIT_LINHA)
);
CREATE TABLE VNDAPEPC (
    APEPC_EMPRESA CHAR(2), APEPC_UNIDADE CHAR(8), APEPC_PEDIDO CHAR(10), APEPC_LINHA INTEGER,
    APEPC_DATA_PREV CHAR(8), APEPC_QTD_PEDIDA NUMERIC(15,3), APEPC_QTD_ENTREGUE NUMERIC(15,3),
    APEPC_VALOR_ENC NUMERIC(15,4), APEPC_PERC_DESCONT NUMERIC(15,4),
    PRIMARY KEY (APEPC_EMPRESA, APEPC_UNIDADE, APEPC_PEDIDO, APEPC_LINHA, APEPC_DATA_PREV)
);
CREATE TABLE VNDAPEEV (
    APEEV_EMPRESA CHAR(2), APEEV_UNIDADE CHAR(8), APEEV_PEDIDO CHAR(10), APEEV_EVENTO CHAR(5),
    APEEV_DESCRICAO VARCHAR(60), APEEV_TIPO CHAR(1), APEEV_MOEDA CHAR(5), APEEV_VALOR NUMERIC(15,2),
    APEEV_APLICACAO CHAR(15), APEEV_DT_CONT_VENC CHAR(8),
    PRIMARY KEY (APEEV_EMPRESA, APEEV_UNIDADE, APEEV_PEDIDO, APEEV_EVENTO, APEEV_DT_CONT_VENC)
);
CREATE TABLE ADMANRMC (
    ANRMC_EMPRESA CHAR(2), ANRMC_UNIDADE CHAR(8), ANRMC_NUM_NRM CHAR(10), ANRMC_NAT_OPER CHAR(6),
    ANRMC_DATA_CHE CHAR(8), ANRMC_DATA_EMISSAO CHAR(8), ANRMC_DATA_CAD CHAR(8),
    PRIMARY KEY (ANRMC_EMPRESA, ANRMC_UNIDADE, ANRMC_NUM_NRM)
);
CREATE TABLE ADMANRMI (
    ANRMI_EMPRESA CHAR(2), ANRMI_UNIDADE CHAR(8), ANRMI_NUM_NRM CHAR(10), ANRMI_LINHA_NRM INTEGER,
    ANRMI_COD_ITEM CHAR(15), ANRMI_DATA_CONF CHAR(8), ANRMI_QTD_RECEBIDA NUMERIC(15,3), ANRMI_QTD_ACEITA NUMERIC(15,3),
    ANRMI_VLR_MATERIAL NUMERIC(15,2), ANRMI_TIPO_OC CHAR(2), ANRMI_OC CHAR(10), ANRMI_LINHA_OC INTEGER,
    ANRMI_PARCELA INTEGER, ANRMI_APLICACAO CHAR(15),
    PRIMARY KEY (ANRMI_EMPRESA, ANRMI_UNIDADE, ANRMI_NUM_NRM, ANRMI_LINHA_NRM)
);
CREATE TABLE ADMANRFA (
    ANRFA_EMPRESA CHAR(2), ANRFA_UNIDADE CHAR(8), ANRFA_NUM_NRM CHAR(10), ANRFA_DOCUMENTO CHAR(10),
    ANRFA_DT_VENC CHAR(8), ANRFA_VALOR NUMERIC(15,2), ANRFA_MOEDA CHAR(5), ANRFA_BOLETO VARCHAR(60),
    PRIMARY KEY (ANRFA_EMPRESA, ANRFA_UNIDADE, ANRFA_NUM_NRM, ANRFA_DOCUMENTO)
);
CREATE TABLE ADMANRFE (
    ANRFE_EMPRESA CHAR(2), ANRFE_UNIDADE CHAR(8), ANRFE_NUM_NRM CHAR(10), ANRFE_CONHECIMENTO CHAR(10),
    ANRFE_TIPO_TRANS CHAR(1), ANRFE_COD_TRANS CHAR(5), ANRFE_DATA_CHE CHAR(8), ANRFE_VALOR_NF NUMERIC(15,2),
    ANRFE_TIPO_NF CHAR(2), ANRFE_SERIE_NF CHAR(3), ANRFE_NUM_NF CHAR(10),
    PRIMARY KEY (ANRFE_EMPRESA, ANRFE_UNIDADE, ANRFE_NUM_NRM, ANRFE_CONHECIMENTO)
);
CREATE TABLE ADMANRFR (
    ANRFR_EMPRESA CHAR(2), ANRFR_UNIDADE CHAR(8), ANRFR_NUM_NRM CHAR(10), ANRFR_CONHECIMENTO CHAR(10),
    ANRFR_DATA_VENC CHAR(8), ANRFR_VALOR NUMERIC(15,2), ANRFR_MOEDA CHAR(5), ANRFR_BOLETO VARCHAR(60),
    PRIMARY KEY (ANRFR_EMPRESA, ANRFR_UNIDADE, ANRFR_NUM_NRM, ANRFR_CONHECIMENTO, ANRFR_DATA_VENC)
);
