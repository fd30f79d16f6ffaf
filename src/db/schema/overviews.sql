-- The company overviews read a company's bank movements by date.
CREATE INDEX ix_MOVIMENTOBANCO_empdata ON MOVIMENTOBANCO (CodigoEmp, Data);
