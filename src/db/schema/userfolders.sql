-- The folder each user chose last, per company and purpose (option code
-- "EXPGRID   " for grid export, "CRBACOCOB " for follow-up attachments).
CREATE TABLE PARAMIMPINT (
    CodigoEmp CHAR(2),
    CodigoMatricula CHAR(15),
    OPCAO CHAR(10),
    LOCALANEXO VARCHAR(255),
    PRIMARY KEY (CodigoEmp, CodigoMatricula, OPCAO)
);
