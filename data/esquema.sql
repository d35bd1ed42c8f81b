-- Esquema de la base de datos de RVX-Varno (SQLCipher / núcleo SQLite 3.15).
-- Fechas como texto ISO 'yyyy-mm-dd' (NULL si vacías), sí/no como 0/1, importes REAL a dos decimales,
-- CUIT como número entero en columnas DOUBLE.
-- La clave "PrimaryKey" de una tabla es su PRIMARY KEY declarada o, donde un cambio de versión
-- necesita rehacerla, un índice único llamado "<tabla>_PrimaryKey".

-- ------------------------------------------------------------------ datos del usuario
CREATE TABLE [8264Con] (
  nCuit DOUBLE NOT NULL,
  cRazSoc TEXT(30),
  cTipoCont TEXT(1) NOT NULL DEFAULT 'D',
  nCodCalle DOUBLE DEFAULT 0,
  cNomCalle TEXT(22),
  nNroDom DOUBLE DEFAULT 0,
  cPisoDom TEXT(2),
  cDeptoDom TEXT(3),
  cBarrioDom TEXT(15),
  nCodLoc DOUBLE DEFAULT 0,
  cEstPostal TEXT(6),
  cTel TEXT(15),
  CONSTRAINT PrimaryKey PRIMARY KEY (nCuit, cTipoCont)
);

CREATE TABLE [8264ParAgen] (
  nCuit DOUBLE NOT NULL,
  nPeriRet DOUBLE DEFAULT 0,
  nCodEstR DOUBLE DEFAULT 0,
  nPeriPer DOUBLE DEFAULT 0,
  nCodEstP DOUBLE DEFAULT 0,
  nPeriPCta DOUBLE DEFAULT 0,
  nCodEstPC DOUBLE DEFAULT 0,
  nCorrePCta DOUBLE DEFAULT 0,
  nCorrela DOUBLE DEFAULT 0,
  CONSTRAINT PrimaryKey PRIMARY KEY (nCuit)
);

CREATE TABLE [8264Det] (
  nCuit DOUBLE NOT NULL,
  nRubro DOUBLE,
  nCodRubro DOUBLE NOT NULL DEFAULT 0,
  nAlicuota DOUBLE DEFAULT 0,
  nMontoImp DOUBLE DEFAULT 0,
  nImpuesto DOUBLE DEFAULT 0
);
CREATE UNIQUE INDEX [8264Det_PrimaryKey] ON [8264Det] (nCuit, nCodRubro);
CREATE INDEX [8264Det_nCuit] ON [8264Det] (nCuit, nRubro);

CREATE TABLE [8264Bol] (
  nCuit DOUBLE NOT NULL,
  nAnoDec DOUBLE,
  nMesDec DOUBLE,
  nTipoDDJJ INTEGER DEFAULT 1,
  FecVenc TEXT,
  FecPago TEXT,
  nCheque TEXT(10),
  cBanco TEXT(10),
  cLocaBco TEXT(15),
  FecChq TEXT,
  nAdicio DOUBLE DEFAULT 0,
  nFSP DOUBLE DEFAULT 0,
  nMontoFSP DOUBLE DEFAULT 0,
  nAporteSolidario DOUBLE DEFAULT 0,
  nRetenc DOUBLE DEFAULT 0,
  nPercep DOUBLE DEFAULT 0,
  nPagCta DOUBLE DEFAULT 0,
  nSaldoAntFavor DOUBLE DEFAULT 0,
  CONSTRAINT PrimaryKey PRIMARY KEY (nCuit)
);

CREATE TABLE [8264ReP] (
  nCuit DOUBLE NOT NULL,
  nOrden DOUBLE,
  nCuitAgte DOUBLE,
  nPeriodo DOUBLE,
  nImporte DOUBLE DEFAULT 0,
  cTipReg TEXT(1)
);
CREATE INDEX [8264ReP_nCuit] ON [8264ReP] (nCuit, cTipReg, nOrden);

CREATE TABLE [8264Pagos] (
  nCuit DOUBLE NOT NULL,
  nAno DOUBLE,
  nMes DOUBLE,
  FecVto TEXT,
  nIngBrutos DOUBLE DEFAULT 0,
  nAdicional DOUBLE DEFAULT 0,
  NFondoPSP DOUBLE DEFAULT 0,
  nSellos DOUBLE DEFAULT 0,
  nLJuegos DOUBLE DEFAULT 0,
  nTasaRs DOUBLE DEFAULT 0,
  nTasaDAI DOUBLE DEFAULT 0,
  nAporteSol DOUBLE DEFAULT 0,
  nMulta DOUBLE DEFAULT 0,
  nActualizacion DOUBLE DEFAULT 0,
  nIntPun DOUBLE DEFAULT 0,
  nImpBLoteria DOUBLE DEFAULT 0,
  nCheque TEXT(10),
  cBanco TEXT(10),
  cLocaBco TEXT(15),
  FecChq TEXT,
  FecPago TEXT,
  CONSTRAINT PrimaryKey PRIMARY KEY (nCuit)
);

CREATE TABLE [8264Reten] (
  nCuit DOUBLE NOT NULL,
  nRet DOUBLE NOT NULL,
  nCuit3 DOUBLE,
  cRazSoc TEXT(30),
  cDomicilio TEXT(50),
  FecRet TEXT,
  nValor DOUBLE DEFAULT 0,
  nCantUnit DOUBLE DEFAULT 0,
  nImpuesto DOUBLE DEFAULT 0,
  nAdicional DOUBLE DEFAULT 0,
  nRecargo DOUBLE DEFAULT 0,
  nImpEvo DOUBLE DEFAULT 0,
  nImpCheq DOUBLE DEFAULT 0,
  nCheque TEXT(10),
  FecChq TEXT,
  cBanco TEXT(10),
  cLocaBco TEXT(15),
  nCodConcepto DOUBLE,
  nCodProd DOUBLE DEFAULT 0,
  nCodAgru DOUBLE DEFAULT 0,
  cCodComp TEXT(1),
  FecPago TEXT,
  CONSTRAINT PrimaryKey PRIMARY KEY (nCuit, nRet)
);

CREATE TABLE [8264Percep] (
  nCuit DOUBLE NOT NULL,
  cTipoComp TEXT(1) NOT NULL,
  cComp TEXT(12) NOT NULL,
  nCodConcepto DOUBLE NOT NULL,
  nCuit3 DOUBLE,
  cRazSoc TEXT(30),
  nTipDocum DOUBLE,
  nDocum DOUBLE,
  FecPer TEXT,
  nMontoImp DOUBLE DEFAULT 0,
  nAlicuota DOUBLE DEFAULT 0,
  nImpuesto DOUBLE DEFAULT 0,
  nAdicional DOUBLE DEFAULT 0
);
CREATE UNIQUE INDEX [8264Percep_PrimaryKey] ON [8264Percep] (nCuit, cTipoComp, cComp, nCodConcepto);

CREATE TABLE [8264PagCta] (
  nCuit DOUBLE NOT NULL,
  cTipFact TEXT(1) NOT NULL,
  cFact TEXT(12) NOT NULL,
  FecFact TEXT,
  FecPago TEXT,
  cNombre TEXT(30),
  nTipDocum DOUBLE,
  nDocum DOUBLE,
  cMarca TEXT(10),
  cModelo TEXT(15),
  cMotor TEXT(25),
  cChasis TEXT(20),
  nTotFact DOUBLE DEFAULT 0,
  nMontoImp DOUBLE DEFAULT 0,
  nAlicuota DOUBLE DEFAULT 0,
  nImpuesto DOUBLE DEFAULT 0,
  nAdicional DOUBLE DEFAULT 0,
  CONSTRAINT PrimaryKey PRIMARY KEY (nCuit, cTipFact, cFact)
);

CREATE TABLE ULTRET (
  nCuit DOUBLE,
  nSucursal BYTE,
  nCorrela LONG,
  CONSTRAINT PRIMARYKEY PRIMARY KEY (nCuit, nSucursal)
);

CREATE TABLE InicioActiv (
  nCuit DOUBLE NOT NULL,
  fInicioAct TEXT,
  nForJuridica DOUBLE,
  nTipoDocum DOUBLE,
  nDocum DOUBLE,
  nTipoIva DOUBLE,
  nCtaCte DOUBLE,
  nInscripcion DOUBLE,
  cInscRegCom TEXT(15),
  fInscRegCom TEXT,
  nLocaRegCom DOUBLE,
  fContSocial TEXT,
  nAnoDura DOUBLE,
  cCierreEjer DOUBLE,
  nQEmpl DOUBLE DEFAULT 0,
  nQLocales DOUBLE DEFAULT 0,
  LContab INTEGER DEFAULT 0,
  cLugConta TEXT(25),
  nCodCalleR DOUBLE DEFAULT 0,
  cNomCalleR TEXT(22),
  nNroDomR DOUBLE DEFAULT 0,
  cPisoDomR TEXT(2),
  cDeptoDomR TEXT(3),
  cBarrioDomR TEXT(15),
  nCodLocR DOUBLE DEFAULT 0,
  cEstPostalR TEXT(6),
  cTelR TEXT(15),
  fCese TEXT,
  CONSTRAINT PrimaryKey PRIMARY KEY (nCuit)
);

CREATE TABLE ContSocio (
  nCuit DOUBLE NOT NULL,
  nSocio DOUBLE NOT NULL,
  cAyNSoc TEXT(30),
  nCuitSoc DOUBLE,
  cDomiSoc TEXT(35),
  cFuncSoc TEXT(15),
  CONSTRAINT PrimaryKey PRIMARY KEY (nCuit, nSocio)
);

CREATE TABLE ContribImpuesto (
  nCuit DOUBLE NOT NULL,
  nImpuesto DOUBLE NOT NULL,
  CONSTRAINT PrimaryKey PRIMARY KEY (nCuit, nImpuesto)
);

-- ------------------------------------------------------------------ datos fijos del organismo
CREATE TABLE [8264Loca] (
  nCodLoc DOUBLE NOT NULL,
  cNomLoc TEXT(30),
  nCodPost DOUBLE,
  cNomProv TEXT(30),
  CONSTRAINT PrimaryKey PRIMARY KEY (nCodLoc)
);

CREATE TABLE [8264Call] (
  nCodCalle DOUBLE NOT NULL,
  cNomCalle TEXT(22),
  CONSTRAINT PrimaryKey PRIMARY KEY (nCodCalle)
);
CREATE INDEX [8264Call_cNomCalle] ON [8264Call] (cNomCalle);

CREATE TABLE [8264Rub] (
  nCodRubro DOUBLE NOT NULL,
  cNomRubro TEXT(50),
  cNomExtend TEXT(255),
  nAlicuota DOUBLE DEFAULT 0,
  cCategoria TEXT(2),
  nDivCateg DOUBLE,
  CONSTRAINT PrimaryKey PRIMARY KEY (nCodRubro)
);

CREATE TABLE Categorias (
  cCategoria TEXT(2) NOT NULL,
  tDescExten TEXT,
  CONSTRAINT PrimaryKey PRIMARY KEY (cCategoria)
);

CREATE TABLE DivisionCategorias (
  cCategoria TEXT(2) NOT NULL,
  nDivCateg DOUBLE NOT NULL,
  tDescDivExten TEXT,
  CONSTRAINT PrimaryKey PRIMARY KEY (cCategoria, nDivCateg)
);

-- Las formas de inscripción leen "Impuesto"; la actualización de datos fijos copia la tabla
-- "Impuestos" del archivo de transferencia en esta misma tabla.
CREATE TABLE Impuesto (
  nImpuesto DOUBLE NOT NULL,
  cDescImpu TEXT(50),
  CONSTRAINT PrimaryKey PRIMARY KEY (nImpuesto)
);

CREATE TABLE [8264Conceptos] (
  nCodCptoRP DOUBLE NOT NULL,
  cTipoConcepto TEXT(1) NOT NULL,
  cNomConcepto TEXT(60),
  nAlicuota DOUBLE DEFAULT 0,
  CONSTRAINT PrimaryKey PRIMARY KEY (cTipoConcepto, nCodCptoRP)
);

CREATE TABLE [8264CalFis] (
  ImpCod DOUBLE NOT NULL,
  CptoCod DOUBLE NOT NULL,
  CalPerFisc DOUBLE NOT NULL,
  CalUltDig DOUBLE NOT NULL,
  CalVtoPag TEXT,
  CONSTRAINT PrimaryKey PRIMARY KEY (ImpCod, CptoCod, CalPerFisc, CalUltDig)
);

CREATE TABLE [8264Pref] (
  lBoleta2044 INTEGER DEFAULT 0,
  lRetYPer INTEGER DEFAULT 0,
  lPagCta INTEGER DEFAULT 0,
  lSellos INTEGER DEFAULT 0,
  nPorcRec DOUBLE DEFAULT 0,
  nGastoAdm DOUBLE DEFAULT 0,
  nAlicPCta DOUBLE DEFAULT 0,
  FecVencRet TEXT,
  FecVencPer TEXT
);

CREATE TABLE PRODUCTO (
  nCodProd DOUBLE NOT NULL,
  cDesProd TEXT(40),
  nImpUnit DOUBLE DEFAULT 0,
  CONSTRAINT PrimaryKey PRIMARY KEY (nCodProd)
);

-- ------------------------------------------------------------------ tablas de trabajo
CREATE TABLE PDF (
  nCuit DOUBLE CONSTRAINT PK PRIMARY KEY,
  PDFCode LONGBINARY
);
