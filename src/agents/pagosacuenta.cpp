/*
 * Keeps the pay-on-account vouchers of [8264PagCta]. It validates the entered fields, computes tax
 * and additional from base and rate, and reads, adds, modifies and deletes rows keyed by CUIT,
 * invoice type and the invoice stored twelve characters wide. It also enables or disables payments
 * on account in [8264ParAgen]. Reads and writes share kColumnas, so deFila and valores depend on
 * its order. Printing reads the row, encodes its PDF417 text and generates the agent image, then
 * rebuilds the saved query Q440 once per copy inside MandarCopias.
 */
#include "agents/pagosacuenta.h"

#include "agents/certificados.h"
#include "common/codigos.h"
#include "common/errores.h"
#include "common/fechas.h"
#include "common/impresion.h"
#include "common/letras.h"
#include "core/basedatos.h"
#include "core/errorbd.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "register/domicilio.h"

namespace rvx::pagosacuenta {

const QString kTituloPagos = QStringLiteral("Pagos a Cuenta");

namespace {

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
qint64 entero(const QVariant& v) { return domicilio::enteroGuardado(v); }
// Only the first ten characters are parsed, so a stored time part is ignored, and null gives an
// invalid date.
QDate fecha(const QVariant& v) { return v.isNull() ? QDate() : QDate::fromString(texto(v).left(10), Qt::ISODate); }
// An invalid date is stored as NULL rather than as text.
QVariant fechaGuardada(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }
QString cifras(qint64 v, int ancho) { return QStringLiteral("%1").arg(v, ancho, 10, QLatin1Char('0')); }
// Amounts become whole cents through ImporteEnCentavos, padded with zeros to the width.
QString centavos(double v, int ancho) { return cifras(ImporteEnCentavos(v), ancho); }
// Pads with blanks or cuts to the width: "ABC" at width 5 becomes "ABC" followed by two blanks.
QString justo(const QString& s, int ancho) { return s.left(ancho).leftJustified(ancho, QLatin1Char(' ')); }

// The column order is relied on by several functions. deFila reads positions 0 to 14, valores
// writes the first 14, only the insert fills FecPago, and LeerPagos adds cDesfact at position 15.
const QString kColumnas = QStringLiteral("nCuit, cNombre, nTipDocum, nDocum, cMarca, cModelo, cMotor, cChasis, cTipFact, cFact, FecFact, "
                                         "nTotFact, nMontoImp, nAlicuota, FecPago");

Pago deFila(const QVariantList& f) {
    Pago p;
    p.cuit = Cuit::deColumna(f.value(0));
    p.nombre = texto(f.value(1));
    p.tipoDocumento = int(entero(f.value(2)));
    p.documento = entero(f.value(3));
    p.marca = texto(f.value(4));
    p.modelo = texto(f.value(5));
    p.motor = texto(f.value(6));
    p.chasis = texto(f.value(7));
    p.tipoFactura = texto(f.value(8));
    p.factura = texto(f.value(9));
    p.fecha = fecha(f.value(10));
    p.totalFactura = f.value(11).toDouble();
    p.base = f.value(12).toDouble();
    p.alicuota = f.value(13).toDouble();
    p.fechaPago = fecha(f.value(14));
    return p;
}

// Los valores que escriben el alta y la modificación, en el orden de kColumnas sin FecPago.
QVariantList valores(const Pago& p) {
    // Amounts are rounded and the invoice is padded with FacturaGuardada before writing, so a
    // later lookup with the same digits finds the same stored key.
    return {p.cuit.columna(), p.nombre,         p.tipoDocumento,        double(p.documento),   p.marca,
            p.modelo,        p.motor,          p.chasis,               p.tipoFactura,         FacturaGuardada(p.factura),
            fechaGuardada(p.fecha), Redondear(p.totalFactura), Redondear(p.base), Redondear(p.alicuota)};
}

Grabado resultado(bool ok, const ManejadorEstandar& m) {
    if (ok) return Grabado::Bien;
    // A duplicate key is kept apart from other failures, so the caller can tell an invoice already
    // recorded from any other error.
    return m.ultimoError() == errbd::ClaveDuplicada ? Grabado::Duplicado : Grabado::Fallo;
}

// Q440 para una copia: el pago con su contribuyente, su localidad y su fila de agente.
void crearQ440(BaseDatos& bd, const Pago& p, const Cheque& cheque, const QString& destino) {
    // The recipient goes into the query as the tDestino column, and the query is rebuilt for each
    // copy, so each copy reads its own name. The contributor must be type 'D' through an inner
    // join. Locality and agent parameters come through left joins and may be null, and PDFCode
    // comes from a subquery.
    auto lit = [](const QVariant& v) { return BaseDatos::literal(v); };
    const Importes i = p.importes();
    const QString sql =
        QStringLiteral("SELECT '  ' AS FechaVencimiento, %1, %2 AS tDestino, %3 AS PeriRet, %4 AS cImpEnLetras, %5 AS ChequeNo, "
                       "%6 AS ChequeBanco, %7 AS ChequeFecha, %8 AS ChequeLocalidad, ")
            .arg(LiteralCode128(CodigoBarras(p)) + QStringLiteral(" AS BarCode"), lit(destino), lit(p.fecha.isValid() ? p.fecha.toString(QStringLiteral("MM/yyyy")) : QString()),
                 lit(ImporteEnLetras(i.total)), lit(cheque.numero), lit(cheque.banco), lit(cheque.fecha), lit(cheque.localidad)) +
        QStringLiteral("g.nImpuesto + g.nAdicional AS nTotal, g.nCuit, g.nTotFact, c.cRazSoc, c.cTipoCont, c.nCodCalle, c.cNomCalle, "
                       "c.nNroDom, c.cPisoDom, c.cDeptoDom, c.cBarrioDom, c.nCodLoc, l.cNomLoc, l.nCodPost, l.cNomProv, a.nPeriRet, "
                       "g.cMarca, g.cMotor, g.cChasis, g.cNombre, g.cTipFact, g.cFact, g.cModelo, g.nTipDocum, g.nDocum, g.FecFact, "
                       "g.nImpuesto, g.nMontoImp, g.nAdicional, g.nAlicuota, (SELECT PDF.PDFCode FROM PDF WHERE PDF.nCuit = g.nCuit) AS PDFCode "
                       "FROM [8264PagCta] g INNER JOIN [8264Con] c ON c.nCuit = g.nCuit AND c.cTipoCont = 'D' "
                       "LEFT JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc LEFT JOIN [8264ParAgen] a ON a.nCuit = g.nCuit ") +
        QStringLiteral("WHERE g.nCuit = %1 AND g.cTipFact = %2 AND g.cFact = %3")
            .arg(lit(p.cuit.numero()), lit(p.tipoFactura), lit(FacturaGuardada(p.factura)));
    retenciones::RecrearConsulta(bd, QStringLiteral("Q440"), sql);
}

}  // namespace

// ------------------------------------------------------------------ datos fijos y cálculo

double AlicuotaPagoACuenta(BaseDatos& bd) {
    bool ok = false;
    // Takes the first row of [8264Pref]; a missing row or a non-numeric value gives 0.
    const double v = bd.escalar(QStringLiteral("SELECT nAlicPCta FROM [8264Pref] LIMIT 1")).toDouble(&ok);
    return ok ? v : 0;
}

void RecrearFacturas(BaseDatos& bd) {
    // The table is dropped first, then created and filled. If the drop could not remove it, the
    // create and inserts fail with table-in-use, table-exists or duplicate-key errors, which are
    // swallowed and leave the old table. Any other error propagates.
    BorrarFacturas(bd);
    for (const QString& s : {QStringLiteral("CREATE TABLE [8264Facturas] (cTipFact TEXT (1) CONSTRAINT PK PRIMARY KEY, cDesfact TEXT (9))"),
                             QStringLiteral("INSERT INTO [8264Facturas] VALUES ('1', 'Factura A')"),
                             QStringLiteral("INSERT INTO [8264Facturas] VALUES ('2', 'Factura B')")}) {
        try {
            bd.ejecutar(s);
        } catch (const ErrorBD& e) {
            if (e.numero() != errbd::TablaEnUso && e.numero() != errbd::TablaExiste && e.numero() != errbd::ClaveDuplicada) throw;
        }
    }
}

void BorrarFacturas(BaseDatos& bd) {
    // Every database error is ignored here, including a table in use.
    try {
        bd.ejecutar(QStringLiteral("DROP TABLE IF EXISTS [8264Facturas]"));
    } catch (const ErrorBD&) {
    }
}

Importes CalcularImportes(double base, double alicuota) {
    Importes i;
    // The rate is a percentage: base 1000 at 1.5 gives tax 15, additional 1.5 and total 16.5. Each
    // step is rounded before the next uses it.
    i.impuesto = Redondear(base * (alicuota / 100.0));
    i.adicional = Redondear(i.impuesto * 0.1);
    i.total = Redondear(i.impuesto + i.adicional);
    return i;
}

// Keeps the last twelve characters and pads with blanks on the left. The 11 digits "00010000012"
// become " 00010000012", and a 14-character text loses its first two.
QString FacturaGuardada(const QString& digitos) { return digitos.right(12).rightJustified(12, QLatin1Char(' ')); }

// ------------------------------------------------------------------ controles

std::optional<FallaPago> ValidarTodo(const DatosAValidar& d) {
    // Fields are checked one by one in a fixed order, and only the first failure is returned, with
    // the CampoPago it concerns.
    auto vacio = [](const QString& s) { return s.trimmed().isEmpty(); };
    if (vacio(d.nombre)) return FallaPago{CampoPago::Nombre, QStringLiteral("Ingrese Apellido y Nombres.")};
    // The document number is required only for type 1; for the CUIT type it must also pass
    // ValidarCuit.
    if (d.tipoDocumento == 1 && vacio(d.documento)) return FallaPago{CampoPago::Documento, QStringLiteral("Ingrese Número de documento.")};
    if (d.tipoDocumento == kDocumentoCuit && !ValidarCuit(d.documento)) return FallaPago{CampoPago::Documento, QStringLiteral("Cuit no válido")};
    if (vacio(d.marca)) return FallaPago{CampoPago::Marca, QStringLiteral("Ingrese Marca.")};
    if (vacio(d.modelo)) return FallaPago{CampoPago::Modelo, QStringLiteral("Ingrese Modelo.")};
    if (vacio(d.motor)) return FallaPago{CampoPago::Motor, QStringLiteral("Ingrese Motor.")};
    if (vacio(d.chasis)) return FallaPago{CampoPago::Chasis, QStringLiteral("Ingrese Chasis.")};
    if (vacio(d.factura)) return FallaPago{CampoPago::Factura, QStringLiteral("Número del comprobante inválido.")};
    if (vacio(d.fecha)) return FallaPago{CampoPago::Fecha, QStringLiteral("Ingrese Fecha de Factura.")};
    if (vacio(d.totalFactura)) return FallaPago{CampoPago::TotalFactura, QStringLiteral("Ingrese Total Facturado.")};
    if (vacio(d.base)) return FallaPago{CampoPago::Base, QStringLiteral("Ingrese Base Imponible.")};
    // The total is compared in whole cents, so it must come to at least one cent.
    if (ImporteEnCentavos(d.totalADepositar) <= 0)
        return FallaPago{CampoPago::Total, QStringLiteral("El Total a Depositar debe ser mayor que 0"), false};
    return std::nullopt;
}

bool FechaFacturaAceptable(const QString& texto) {
    // Malformed text is rejected. Text that yields no date is accepted, and a date is accepted
    // only up to today.
    if (!FechaValidaOVacia(texto)) return false;
    const auto f = LeerFecha(texto);
    return !f || *f <= hoy();
}

// ------------------------------------------------------------------ lectura y grabación

QList<FilaGrilla> LeerPagos(BaseDatos& bd, Cuit cuit) {
    QList<FilaGrilla> r;
    // Every column gets the g. prefix by rewriting the separators of kColumnas; the first column
    // takes it from the g. already in the text. The inner join drops payments whose type is
    // missing from [8264Facturas].
    const auto filas = bd.filas(QStringLiteral("SELECT g.%1, f.cDesfact FROM [8264PagCta] g "
                                               "INNER JOIN [8264Facturas] f ON f.cTipFact = g.cTipFact WHERE g.nCuit = ? ORDER BY g.cFact")
                                    .arg(QString(kColumnas).replace(QStringLiteral(", "), QStringLiteral(", g."))),
                                {cuit.columna()});
    // Column 15 is the type description that follows the fifteen kColumnas.
    for (const auto& f : filas) r.append({deFila(f), texto(f.value(15))});
    return r;
}

std::optional<Pago> LeerPago(BaseDatos& bd, Cuit cuit, const QString& tipoFactura, const QString& factura) {
    const auto filas = bd.filas(QStringLiteral("SELECT %1 FROM [8264PagCta] WHERE nCuit = ? AND cTipFact = ? AND cFact = ?").arg(kColumnas),
                                {cuit.columna(), tipoFactura, FacturaGuardada(factura)});
    if (filas.isEmpty()) return std::nullopt;
    return deFila(filas.first());
}

Grabado AgregarPago(BaseDatos& bd, Pago p) {
    // Seventeen placeholders: the fourteen values from valores, today's date for FecPago, then tax
    // and additional.
    ManejadorEstandar m(kTituloPagos, QStringLiteral("cmdAgregar"));
    const Importes i = p.importes();
    const bool ok = m.paso([&] {
        bd.ejecutar(QStringLiteral("INSERT INTO [8264PagCta] (%1, nImpuesto, nAdicional) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?)")
                        .arg(kColumnas),
                    valores(p) + QVariantList{fechaGuardada(hoy()), i.impuesto, i.adicional});
    });
    return resultado(ok, m);
}

Grabado ModificarPago(BaseDatos& bd, const QString& tipoOriginal, const QString& facturaOriginal, const Pago& p) {
    ManejadorEstandar m(kTituloPagos, QStringLiteral("cmdModificar"));
    const Importes i = p.importes();
    const bool ok = m.paso([&] {
        // The WHERE uses the original type and invoice, so either can change, and FecPago is left
        // untouched. A new type and invoice that already exist raise a duplicate key, which
        // resultado reports as Duplicado.
        const int n = bd.ejecutar(QStringLiteral("UPDATE [8264PagCta] SET nCuit = ?, cNombre = ?, nTipDocum = ?, nDocum = ?, cMarca = ?, "
                                                 "cModelo = ?, cMotor = ?, cChasis = ?, cTipFact = ?, cFact = ?, FecFact = ?, nTotFact = ?, "
                                                 "nMontoImp = ?, nAlicuota = ?, nImpuesto = ?, nAdicional = ? "
                                                 "WHERE nCuit = ? AND cTipFact = ? AND cFact = ?"),
                                  valores(p) + QVariantList{i.impuesto, i.adicional, p.cuit.columna(), tipoOriginal,
                                                            FacturaGuardada(facturaOriginal)});
        // Zero updated rows means the original row was not found. Raising RegistroEliminado makes
        // m.paso fail, and resultado then reports Fallo.
        if (n == 0) throw ErrorBD(errbd::RegistroEliminado, textoErrorBD(errbd::RegistroEliminado));
    });
    return resultado(ok, m);
}

bool EliminarPago(BaseDatos& bd, Cuit cuit, const QString& tipoFactura, const QString& factura) {
    ManejadorEstandar m(kTituloPagos, QStringLiteral("cmdEliminar"));
    // Returns true even when no row matched, because the affected count is not checked.
    return m.paso([&] {
        bd.ejecutar(QStringLiteral("DELETE FROM [8264PagCta] WHERE nCuit = ? AND cTipFact = ? AND cFact = ?"),
                    {cuit.columna(), tipoFactura, FacturaGuardada(factura)});
    });
}

QString TextoEliminar(const QString& factura) {
    const QString c = FacturaGuardada(factura);
    // Splits into the first four characters and the rest, so "000100000123" shows as
    // "(0001-00000123)".
    return QStringLiteral("El comprobante (%1-%2) será eliminado permanentemente.").arg(c.left(4), c.mid(4));
}

// ------------------------------------------------------------------ habilitación

bool HabilitarPagos(BaseDatos& bd, Cuit cuit, int anio, int mes) {
    // The period is packed as month times 10000 plus year, so month 7 gives 7 followed by the four
    // digits of the year. The result is true only when a row for the CUIT exists.
    return bd.ejecutar(QStringLiteral("UPDATE [8264ParAgen] SET nPeriPCta = ?, nCodEstPC = 1 WHERE nCuit = ?"),
                       {double(qint64(mes) * 10000 + anio), cuit.columna()}) > 0;
}

bool DeshabilitarPagos(BaseDatos& bd, Cuit cuit) {
    return bd.ejecutar(QStringLiteral("UPDATE [8264ParAgen] SET nPeriPCta = 0, nCodEstPC = 0 WHERE nCuit = ?"), {cuit.columna()}) > 0;
}

qint64 PeriodoPagosHabilitado(BaseDatos& bd, Cuit cuit) {
    // Only an enabled agent, with nCodEstPC = 1, has its stored period read.
    return entero(bd.escalar(QStringLiteral("SELECT nPeriPCta FROM [8264ParAgen] WHERE nCuit = ? AND nCodEstPC = 1"), {cuit.columna()}));
}

// ------------------------------------------------------------------ el comprobante

QString CodigoBarras(const Pago& p) {
    const Importes i = p.importes();
    // Year and month become zeros when the invoice has no valid date. The total is in cents at
    // width 11, and the tail is eight zeros.
    return QStringLiteral("231") + p.cuit.digitos() + (p.fecha.isValid() ? cifras(p.fecha.year(), 4) : QStringLiteral("0000")) +
           (p.fecha.isValid() ? cifras(p.fecha.month(), 2) : QStringLiteral("00")) + centavos(i.total, 11) + QStringLiteral("00000000");
}

QString TextoPDF417(const Pago& p) {
    const Importes i = p.importes();
    // Fixed-width layout: document type 1, document 11, name 30, invoice type 1 character, invoice
    // 12, then marca 10, modelo 15, motor 25 and chasis 20. Amounts are in cents at 11 and the
    // rate at 6. A missing date gives eight zeros.
    return QStringLiteral("231") + p.cuit.digitos() + (p.fecha.isValid() ? p.fecha.toString(QStringLiteral("yyyyMMdd")) : QString(8, u'0')) +
           cifras(p.tipoDocumento, 1) + cifras(p.documento, 11) + justo(p.nombre, 30) + p.tipoFactura.left(1) + FacturaGuardada(p.factura) +
           centavos(p.totalFactura, 11) + justo(p.marca, 10) + justo(p.modelo, 15) + justo(p.motor, 25) + justo(p.chasis, 20) +
           centavos(p.base, 11) + centavos(p.alicuota, 6) + centavos(i.impuesto, 11) + centavos(i.adicional, 11) + centavos(i.total, 11);
}

bool ImprimirPagoACuenta(BaseDatos& bd, Cuit cuit, const QString& tipoFactura, const QString& factura, const Cheque& cheque,
                         SalidaCopias& salida, ErrorInforme* error) {
    ManejadorEstandar m(kTituloPagos, QStringLiteral("Imprimir"), false, true);
    std::optional<Pago> p;
    // A read failure stops here, and a missing row is reported and also stops.
    if (!m.paso([&] { p = LeerPago(bd, cuit, tipoFactura, factura); })) return false;
    if (!p) {
        mostrarMensaje(QStringLiteral("No existe el comprobante."), Icono::Informacion, Botones::Aceptar, kTituloPagos);
        return false;
    }
    // The PDF417 and the image are produced once, before any copy is sent.
    if (!CodificarPDF417(TextoPDF417(*p))) {
        mostrarMensaje(cuadroError(ultimoErrorPDF417(), ultimaDescripcionPDF417()) + QStringLiteral("\n=> GenerarCodigoPDF"));
        return false;
    }
    if (!GenerarImagenPDF(bd, cuit.digitos(), QStringLiteral("=> ImagenPDF"))) return false;
    // In the preview only "Para RVX" goes out. A failure while building Q440 for a copy stops the
    // remaining copies and returns false.
    TrabajoInforme trabajo;
    trabajo.plantilla = QStringLiteral("crppsi2231.rpt");
    trabajo.consulta = QStringLiteral("Q440");
    DatosCopia datos;
    datos.titulo = QStringLiteral("Formulario S.I. 2231");
    datos.formulario = QStringLiteral("SI2231");
    datos.contribuyente = cuit.conGuiones();
    // El destinatario es una columna de la consulta: cada copia lee la suya.
    return retenciones::MandarCopias(bd, salida, trabajo, datos, {QStringLiteral("Para RVX"), QStringLiteral("Para Contribuyente")},
                                     [&](const QString& copia, TrabajoInforme&) { return m.paso([&] { crearQ440(bd, *p, cheque, copia); }); },
                                     error);
}

}  // namespace rvx::pagosacuenta
