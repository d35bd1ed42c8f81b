/*
 * Handles the agent's retention vouchers: numbering per branch, lookups of agents, concepts,
 * products and providers, the amount calculation, the checks, and reading, adding, modifying and
 * changing the state of rows of 8264Reten. A number is branch × 1 000 000 plus a correlative whose
 * last value is kept in UltRet. AgregarRetencion proposes the next correlative, refuses it if a
 * row already has that number, and inserts the row and records the correlative in one transaction.
 * The state lives in cCodComp, and annulled rows are left out by kNoAnulado everywhere except
 * ProponerNumero and LeerRetencionCualquiera.
 */
#include "agents/retenciones.h"

#include "common/errores.h"
#include "core/basedatos.h"
#include "core/errorbd.h"
#include "core/mensajes.h"
#include "register/domicilio.h"

namespace rvx::retenciones {

const QString kTituloRetenciones = QStringLiteral("Retenciones");
// valoresDatos writes this state on every add and every modification, so modifying a row resets
// any other state it had to a blank.
const QString kEstadoGrabado = QStringLiteral(" ");
const QString kEstadoConPago = QStringLiteral("B");
const QString kEstadoSinPago = QStringLiteral("C");
// The literal 'A' inside kNoAnulado must match this value.
const QString kEstadoAnulado = QStringLiteral("A");
const QString kTotalesNoCoinciden = QStringLiteral("Totales no Coinciden.");

namespace {

// Toda lista y búsqueda deja afuera los anulados; un estado nulo no es anulado.
const QString kNoAnulado = QStringLiteral("(cCodComp <> 'A' OR cCodComp IS NULL)");

// deFila reads by position in this order. nRecargo is read here, but the add and modify statements
// do not write it.
const QString kColumnas = QStringLiteral(
    "nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nCodConcepto, nValor, nCantUnit, nImpuesto, nAdicional, "
    "nRecargo, nImpEvo, nImpCheq, nCheque, FecChq, cBanco, cLocaBco, nCodProd, cCodComp");

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
qint64 entero(const QVariant& v) { return domicilio::enteroGuardado(v); }
// A null becomes an invalid date, and only the first 10 characters are parsed, so a stored time is
// ignored.
QDate fecha(const QVariant& v) { return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate); }
// An invalid or empty date is stored as NULL, which fecha turns back into an invalid date.
QVariant fechaGuardada(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }
// Los textos del cheque se guardan con un blanco cuando faltan.
QString unBlanco(const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral(" ") : s; }
// Lo que se guarda como vacío vuelve vacío a la pantalla.
QString sinBlanco(const QVariant& v) { return texto(v).trimmed().isEmpty() ? QString() : texto(v); }

// The indexes follow kColumnas. Only the three cheque text fields go through sinBlanco, so the
// blank that unBlanco stores reads back as empty.
Retencion deFila(const QVariantList& f) {
    Retencion r;
    r.agente = Cuit::deColumna(f.value(0));
    r.numero = entero(f.value(1));
    r.sujeto = Cuit::deColumna(f.value(2));
    r.razonSocial = texto(f.value(3));
    r.domicilio = texto(f.value(4));
    r.fecha = fecha(f.value(5));
    r.concepto = int(entero(f.value(6)));
    r.valor = f.value(7).toDouble();
    r.cantUnit = f.value(8).toDouble();
    r.impuesto = f.value(9).toDouble();
    r.adicional = f.value(10).toDouble();
    r.recargo = f.value(11).toDouble();
    r.efectivo = f.value(12).toDouble();
    r.cheque = f.value(13).toDouble();
    r.numeroCheque = sinBlanco(f.value(14));
    r.fechaCheque = fecha(f.value(15));
    r.banco = sinBlanco(f.value(16));
    r.localidadBanco = sinBlanco(f.value(17));
    r.producto = int(entero(f.value(18)));
    r.estado = texto(f.value(19));
    return r;
}

// Los valores de los campos que escriben el alta y la modificación, en el orden de kColumnas desde
// nCuit3 hasta cCodComp.
QVariantList valoresDatos(const Retencion& r) {
    // There are 17 values, nCuit3 through cCodComp. nRecargo is skipped, and every amount is
    // rounded. The product is kept only for the per-ton concept and is stored as 0 otherwise.
    return {r.sujeto.columna(),
            r.razonSocial,
            r.domicilio,
            fechaGuardada(r.fecha),
            r.concepto,
            Redondear(r.valor),
            Redondear(r.cantUnit),
            Redondear(r.impuesto),
            Redondear(r.adicional),
            Redondear(r.efectivo),
            Redondear(r.cheque),
            unBlanco(r.numeroCheque),
            fechaGuardada(r.fechaCheque),
            unBlanco(r.banco),
            unBlanco(r.localidadBanco),
            r.concepto == kConceptoPorTonelada ? r.producto : 0,
            kEstadoGrabado};
}

}  // namespace

// ------------------------------------------------------------------ numeración

qint64 NumeroRetencion(int sucursal, int correlativo) { return qint64(sucursal) * 1000000 + correlativo; }

// The branch takes at least 2 digits and the correlative exactly 6: 3000045 gives "03-000045".
QString FormatoNumeroRetencion(qint64 nRet) {
    return QStringLiteral("%1-%2").arg(nRet / 1000000, 2, 10, QLatin1Char('0')).arg(nRet % 1000000, 6, 10, QLatin1Char('0'));
}

// Any value at or above kCorrelativoMaximo, or a negative one, wraps to 1. Otherwise it adds one,
// so 41 gives 42.
int CorrelativoSiguiente(qint64 correlativo) {
    return correlativo >= kCorrelativoMaximo || correlativo < 0 ? 1 : int(correlativo + 1);
}

std::optional<qint64> UltimoCorrelativo(BaseDatos& bd, Cuit agente, int sucursal) {
    const QVariant ultimo = bd.escalar(QStringLiteral("SELECT nCorrela FROM UltRet WHERE nCuit = ? AND nSucursal = ?"),
                                       {agente.columna(), sucursal});
    // There is no last number when UltRet has no row or the column is NULL.
    if (!ultimo.isValid() || ultimo.isNull()) return std::nullopt;
    return entero(ultimo);
}

int ProximoCorrelativo(BaseDatos& bd, Cuit agente, int sucursal) {
    const auto ultimo = UltimoCorrelativo(bd, agente, sucursal);
    // Without a saved correlative the branch starts at 1.
    return ultimo ? CorrelativoSiguiente(*ultimo) : 1;
}

void GuardarUltimoCorrelativo(BaseDatos& bd, Cuit agente, int sucursal, qint64 correlativo) {
    // It updates first and inserts only when no row matched, so each agent and branch keeps a
    // single UltRet row.
    if (bd.ejecutar(QStringLiteral("UPDATE UltRet SET nCorrela = ? WHERE nCuit = ? AND nSucursal = ?"),
                    {correlativo, agente.columna(), sucursal}) == 0)
        bd.ejecutar(QStringLiteral("INSERT INTO UltRet (nCuit, nSucursal, nCorrela) VALUES (?, ?, ?)"),
                    {agente.columna(), sucursal, correlativo});
}

Propuesta ProponerNumero(BaseDatos& bd, Cuit agente, int sucursal) {
    Propuesta p;
    p.correlativo = ProximoCorrelativo(bd, agente, sucursal);
    // Un número anulado sigue ocupado: no se da dos veces.
    const auto filas = bd.filas(QStringLiteral("SELECT FecRet FROM [8264Reten] WHERE nCuit = ? AND nRet = ?"),
                                {agente.columna(), double(NumeroRetencion(sucursal, p.correlativo))});
    // When the number is free, mesOcupado stays empty. Otherwise it gets the month and year of the
    // row holding it, or "--/----" when that row has no date. No later number is tried.
    if (!filas.isEmpty()) {
        const QDate d = fecha(filas.first().value(0));
        p.mesOcupado = d.isValid() ? d.toString(QStringLiteral("MM/yyyy")) : QStringLiteral("--/----");
    }
    return p;
}

QString TextoNumeroOcupado(const QString& mes) {
    return QStringLiteral("Imposible agregar retención.\n\nCierre períodos anteriores (%1).").arg(mes);
}

// ------------------------------------------------------------------ lecturas

QList<Agente> LeerAgentes(BaseDatos& bd) {
    QList<Agente> r;
    // Only contributors of type 'D' are listed, sorted by name. DISTINCT also compares the period,
    // so an agent with two periods appears twice.
    const auto filas = bd.filas(QStringLiteral("SELECT DISTINCT p.nCuit, p.nPeriRet, c.cRazSoc FROM [8264ParAgen] p "
                                               "INNER JOIN [8264Con] c ON c.nCuit = p.nCuit AND c.cTipoCont = 'D' "
                                               "ORDER BY c.cRazSoc"));
    for (const auto& f : filas) r.append({Cuit::deColumna(f.value(0)), texto(f.value(2)), entero(f.value(1))});
    return r;
}

std::optional<QString> NombreContribuyente(BaseDatos& bd, Cuit cuit) {
    const auto filas = bd.filas(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE nCuit = ? AND cTipoCont = 'D'"), {cuit.columna()});
    if (filas.isEmpty()) return std::nullopt;
    return texto(filas.first().value(0));
}

// Retention concepts are those of type "R".
QList<Concepto> ConceptosRetencion(BaseDatos& bd) { return Conceptos(bd, QStringLiteral("R")); }

QList<Concepto> Conceptos(BaseDatos& bd, const QString& tipo) {
    QList<Concepto> r;
    const auto filas = bd.filas(QStringLiteral("SELECT nCodCptoRP, cNomConcepto, nAlicuota FROM [8264Conceptos] "
                                               "WHERE cTipoConcepto = ? ORDER BY cNomConcepto"),
                                {tipo});
    for (const auto& f : filas) r.append({int(entero(f.value(0))), texto(f.value(1)), f.value(2).toDouble()});
    return r;
}

// A concept that does not exist for that type gives nullopt, which is not the same as a rate of 0.
std::optional<double> AlicuotaConcepto(BaseDatos& bd, int concepto, const QString& tipo) {
    const auto filas = bd.filas(QStringLiteral("SELECT nAlicuota FROM [8264Conceptos] WHERE cTipoConcepto = ? AND nCodCptoRP = ?"),
                                {tipo, concepto});
    if (filas.isEmpty()) return std::nullopt;
    return filas.first().value(0).toDouble();
}

QList<Producto> Productos(BaseDatos& bd) {
    QList<Producto> r;
    // The products come back in insertion order.
    for (const auto& f : bd.filas(QStringLiteral("SELECT nCodProd, cDesProd, nImpUnit FROM PRODUCTO ORDER BY rowid")))
        r.append({int(entero(f.value(0))), texto(f.value(1)), f.value(2).toDouble()});
    return r;
}

// Only contributors of type 'I' count as providers.
std::optional<Proveedor> LeerProveedor(BaseDatos& bd, Cuit cuit) {
    const auto filas = bd.filas(QStringLiteral("SELECT cRazSoc, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom "
                                               "FROM [8264Con] WHERE nCuit = ? AND cTipoCont = 'I'"),
                                {cuit.columna()});
    if (filas.isEmpty()) return std::nullopt;
    const auto& f = filas.first();
    // A null street number becomes empty, and every part is joined with single spaces even when
    // empty, so a missing floor or apartment leaves extra spaces.
    QStringList partes{texto(f.value(1)), f.value(2).isNull() ? QString() : QString::number(entero(f.value(2))),
                       texto(f.value(3)), texto(f.value(4)), texto(f.value(5))};
    return Proveedor{texto(f.value(0)), partes.join(QLatin1Char(' '))};
}

// ------------------------------------------------------------------ cálculo y controles

Importes CalcularImportes(int concepto, double valor, double cantUnit) {
    Importes i;
    // The per-ton concept multiplies value by quantity, and any other concept treats the quantity
    // as a percentage. Example: value 10000 and 3.5 give an impuesto of 350.00, an adicional of
    // 35.00 and a total of 385.00.
    i.impuesto = Redondear(concepto == kConceptoPorTonelada ? valor * cantUnit : valor * cantUnit / 100.0);
    // El 10 % de los centavos del impuesto: 0,35 da 0,035 y se redondea a 0,04.
    i.adicional = Redondear(double(ImporteEnCentavos(i.impuesto)) / 1000.0);
    i.total = Redondear(i.impuesto + i.adicional);
    return i;
}

// The checks run in order and stop at the first failure. A zero amount fails, but the other signs
// are not checked here.
std::optional<FallaRetencion> ValidarTodo(const DatosAValidar& d) {
    if (d.razonSocial.trimmed().isEmpty())
        return FallaRetencion{CampoRetencion::Razon, QStringLiteral("Ingrese Nombre o Razón Social del Proveedor")};
    if (d.domicilio.trimmed().isEmpty())
        return FallaRetencion{CampoRetencion::Domicilio, QStringLiteral("Ingrese Domicilio del Proveedor")};
    if (!d.hayFecha) return FallaRetencion{CampoRetencion::Fecha, QStringLiteral("Ingrese Fecha de Retención")};
    if (d.monto == 0) return FallaRetencion{CampoRetencion::Monto, QStringLiteral("Ingrese Monto")};
    // With no cheque amount, the cheque fields are not checked at all.
    if (d.cheque == 0) return std::nullopt;
    if (d.numeroCheque.trimmed().isEmpty())
        return FallaRetencion{CampoRetencion::NumeroCheque, QStringLiteral("Ingrese Nro. de Cheque")};
    int cifras = 0;
    // Only the digits typed are counted, so separators don't count: "12/05/2024" has 8.
    for (QChar c : d.textoFechaCheque) cifras += c.isDigit() ? 1 : 0;
    // The cheque date is required only when cash and cheque are both above zero.
    if (d.efectivo > 0 && d.cheque > 0 && cifras < 8)
        return FallaRetencion{CampoRetencion::FechaCheque, QStringLiteral("Ingrese Fecha de Cheque")};
    if (d.banco.trimmed().isEmpty()) return FallaRetencion{CampoRetencion::Banco, QStringLiteral("Ingrese Nombre del Banco")};
    if (d.localidad.trimmed().isEmpty()) return FallaRetencion{CampoRetencion::Localidad, QStringLiteral("Ingrese Localidad")};
    return std::nullopt;
}

bool TotalesCoinciden(double totalRetencion, double totalPagos) {
    // The comparison is in whole cents. A payment total of zero always counts as matching.
    return ImporteEnCentavos(totalPagos) == 0 || ImporteEnCentavos(totalPagos) == ImporteEnCentavos(totalRetencion);
}

// ------------------------------------------------------------------ lectura y grabación

std::optional<Retencion> LeerRetencion(BaseDatos& bd, Cuit agente, qint64 numero) {
    // An annulled row is not found. LeerRetencionCualquiera below is the variant that does return
    // it.
    const auto filas = bd.filas(QStringLiteral("SELECT %1 FROM [8264Reten] WHERE nCuit = ? AND nRet = ? AND %2").arg(kColumnas, kNoAnulado),
                                {agente.columna(), double(numero)});
    if (filas.isEmpty()) return std::nullopt;
    return deFila(filas.first());
}

std::optional<Retencion> LeerRetencionCualquiera(BaseDatos& bd, Cuit agente, qint64 numero) {
    const auto filas = bd.filas(QStringLiteral("SELECT %1 FROM [8264Reten] WHERE nCuit = ? AND nRet = ?").arg(kColumnas),
                                {agente.columna(), double(numero)});
    if (filas.isEmpty()) return std::nullopt;
    return deFila(filas.first());
}

// r is taken by value, so the number assigned inside does not reach the caller. The result is the
// saved number, or 0 when nothing was saved.
qint64 AgregarRetencion(BaseDatos& bd, Retencion r, int sucursal) {
    ManejadorEstandar m(kTituloRetenciones, QStringLiteral("cmdAgregar"));
    qint64 grabado = 0;
    QString ocupado;
    // El paso entero se repite con Reintentar: número, control y escritura vuelven a hacerse dentro de
    // una transacción nueva, así un número que otro tomó mientras tanto no se repite nunca.
    const bool ok = m.paso([&] {
        // It is cleared on each retry so an earlier attempt's occupied month cannot leak into this
        // one.
        ocupado.clear();
        Transaccion t(bd);
        const Propuesta p = ProponerNumero(bd, r.agente, sucursal);
        // When the number is taken, the step returns without writing or confirming. The message is
        // shown only after the handler has finished.
        if (!p.libre()) {
            ocupado = p.mesOcupado;
            return;
        }
        r.numero = NumeroRetencion(sucursal, p.correlativo);
        // nCuit and nRet go first so the values line up with the 19 insert columns.
        QVariantList valores{r.agente.columna(), double(r.numero)};
        valores << valoresDatos(r);
        bd.ejecutar(QStringLiteral("INSERT INTO [8264Reten] (nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nCodConcepto, "
                                   "nValor, nCantUnit, nImpuesto, nAdicional, nImpEvo, nImpCheq, nCheque, FecChq, cBanco, "
                                   "cLocaBco, nCodProd, cCodComp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    valores);
        // The correlative is saved in the same transaction, so UltRet advances only when the
        // insert is confirmed too.
        GuardarUltimoCorrelativo(bd, r.agente, sucursal, p.correlativo);
        t.confirmar();
        grabado = r.numero;
    });
    if (ok && !ocupado.isEmpty()) {
        mostrarMensaje(TextoNumeroOcupado(ocupado), Icono::Critico, Botones::Aceptar, QStringLiteral("Atención"));
        return 0;
    }
    return ok ? grabado : 0;
}

bool ModificarRetencion(BaseDatos& bd, const Retencion& r) {
    ManejadorEstandar m(kTituloRetenciones, QStringLiteral("cmdModificar"));
    // The WHERE leaves out annulled rows, so modifying an annulled voucher fails with
    // RegistroEliminado.
    return m.paso([&] {
        QVariantList valores = valoresDatos(r);
        valores << r.agente.columna() << double(r.numero);
        Transaccion t(bd);
        const int n = bd.ejecutar(QStringLiteral("UPDATE [8264Reten] SET nCuit3 = ?, cRazSoc = ?, cDomicilio = ?, FecRet = ?, "
                                                 "nCodConcepto = ?, nValor = ?, nCantUnit = ?, nImpuesto = ?, nAdicional = ?, "
                                                 "nImpEvo = ?, nImpCheq = ?, nCheque = ?, FecChq = ?, cBanco = ?, cLocaBco = ?, "
                                                 "nCodProd = ?, cCodComp = ? WHERE nCuit = ? AND nRet = ? AND %1")
                                      .arg(kNoAnulado),
                                  valores);
        if (n == 0) throw ErrorBD(errbd::RegistroEliminado, textoErrorBD(errbd::RegistroEliminado));
        t.confirmar();
    });
}

// A row that is missing or already annulled matches no row and fails, so an annulled voucher can't
// be given another state.
bool MarcarEstado(BaseDatos& bd, Cuit agente, qint64 numero, const QString& estado, const QString& etiqueta) {
    ManejadorEstandar m(kTituloRetenciones, etiqueta);
    return m.paso([&] {
        Transaccion t(bd);
        const int n = bd.ejecutar(QStringLiteral("UPDATE [8264Reten] SET cCodComp = ? WHERE nCuit = ? AND nRet = ? AND %1").arg(kNoAnulado),
                                  {estado, agente.columna(), double(numero)});
        if (n == 0) throw ErrorBD(errbd::RegistroEliminado, textoErrorBD(errbd::RegistroEliminado));
        t.confirmar();
    });
}

bool AnularRetencion(BaseDatos& bd, Cuit agente, qint64 numero) {
    // Answering anything but yes returns false without touching the database, the same result a
    // failed update gives.
    if (mostrarMensaje(QStringLiteral("¿Desea Anular el comprobante?"), Icono::Critico, Botones::SiNo, kTituloRetenciones) != Si)
        return false;
    return MarcarEstado(bd, agente, numero, kEstadoAnulado, QStringLiteral("cmdAnular"));
}

}  // namespace rvx::retenciones
