-- Companies, users and their permissions, the program's own parameters and
-- notifications. Codes are CHAR(n), blank-padded to their width.

-- Companies of the group.
CREATE TABLE EMPRESA (
    Codigo CHAR(2),
    Nome VARCHAR(60),
    NomeAbrev VARCHAR(20),
    MoedaPadrao CHAR(5),
    EndCobranca VARCHAR(120),
    EndPagamento VARCHAR(120),
    UsaSai CHAR(1),
    TipoEmpresa CHAR(1),
    CodigoEmpresa CHAR(5),
    PRIMARY KEY (Codigo)
);

-- The companies each user may see; Prioridade is the user's access level there.
CREATE TABLE PERMISSAO (
    CodigoEmp CHAR(2),
    Matricula CHAR(15),
    Prioridade CHAR(1),
    PRIMARY KEY (CodigoEmp, Matricula)
);
CREATE INDEX ix_PERMISSAO_matricula ON PERMISSAO (Matricula, CodigoEmp);

-- The suite's users. AMATR_SENHA holds a salted password hash; AMATR_RENOVA is
-- the renewal date as "YYYYMMDD" ("00000000": change at the next sign-in);
-- AMATR_STS_ATIVA is 'S' for an active user.
CREATE TABLE GRLAMATR (
    AMATR_MATRICULA CHAR(15),
    AMATR_NOME VARCHAR(60),
    AMATR_ABREVIADA VARCHAR(20),
    AMATR_SENHA VARCHAR(200),
    AMATR_RENOVA CHAR(8),
    AMATR_STS_ATIVA CHAR(1),
    AMATR_EMAIL VARCHAR(120),
    PRIMARY KEY (AMATR_MATRICULA)
);

-- Authorisations per function: a user with rows for a company sees only those functions.
CREATE TABLE AutorizaMatr (
    CodigoEmp CHAR(2),
    Matricula CHAR(15),
    Funcao CHAR(8),
    PRIMARY KEY (CodigoEmp, Matricula, Funcao)
);

-- Printing parameters of the installation (one row): the folder of logos and attachments.
CREATE TABLE PARAMIMP (
    LocalAnexo VARCHAR(255)
);

-- Screen parameters: window arrangement per user, rescaling per user and program.
CREATE TABLE PARAMAMB (
    USUARIO CHAR(15),
    AMBTELAS CHAR(1),
    PRIMARY KEY (USUARIO)
);

CREATE TABLE PARAMAMBMR (
    USUARIO CHAR(15),
    MODULO CHAR(20),
    RESAJUSTADA CHAR(1),
    PRIMARY KEY (USUARIO, MODULO)
);

-- The suite's numbering table; this program keeps its version per company in it.
CREATE TABLE DocNumero (
    CodigoEmp CHAR(2),
    Codigo CHAR(10),
    Numero VARCHAR(30),
    PRIMARY KEY (CodigoEmp, Codigo)
);

-- Notifications written by the suite's other programs, one text per row.
CREATE TABLE NOTIFICACOES (
    Matricula CHAR(15),
    NOTIFICACAO VARCHAR(255)
);
CREATE INDEX ix_NOTIFICACOES_matricula ON NOTIFICACOES (Matricula);
