/*
 * Loads, computes and saves one monthly SI2201 declaration. CargarForma reads the header from
 * [8264Bol]; when no header exists, it seeds the payment on account from [8264PagCta] plus an
 * external primary-production file. It then reads the activity lines from [8264Det] joined with
 * [8264Rub], reads both annexes, computes the Totales and takes the due date from the calendar. If
 * loading fails, the caller's declaration comes back unchanged. Calcular is pure and is called
 * both at load and inside Grabar, so the stored totals are recomputed from the lines rather than
 * taken from d.totales. Grabar validates first, then passes three ordered steps to
 * ManejadorEstandar.enTransaccion. Dates travel as ISO text, and a NULL reads as an invalid date
 * or as 0.
 */
#include "declaration/declaracion.h"

#include <QDir>

#include "common/errores.h"
#include "core/basedatos.h"
#include "core/configuracion.h"
#include "core/cursor.h"
#include "core/mensajes.h"
#include "core/reloj.h"
#include "common/validacion.h"
#include "settings/calendario.h"

namespace rvx::declaracion {

const QString kTituloDeclaracion = QStringLiteral("Formulario SI2201");
const QString kRotuloSaldo = QStringLiteral("Saldo a favor:");
const QString kRotuloSaldoContribuyente = QStringLiteral("Saldo a favor del Contribuyente:");
const QString kRotuloSaldoOrganismo = QStringLiteral("Saldo a favor de la R.V.X.:");
const QString kSinActividades = QStringLiteral(
    "Debe informar las actividades que tributa el contribuyente en\n"
    "'Sistema | Contribuyentes y/o Responsables | Actualización.'");
const QString kDatosIncompletos = QStringLiteral("Imposible grabar.  Datos incompletos");
const QString kVencimientoInvalido = QStringLiteral("Fecha de Vencimiento inválida.");
const QString kErrorInteres = QStringLiteral("Imposible calcular el interés.!!!");
const QString kAlicuotaErronea = QStringLiteral("Alicuota errónea.");
const QString kArchivoProduccion = QStringLiteral("ProduccionPrimaria.mdb");

namespace {

const QString kFormatoIso = QStringLiteral("yyyy-MM-dd");

// Only the first ten characters are parsed, so a stored value with a time part after the date
// still reads. NULL gives an invalid QDate.
QDate fechaDeColumna(const QVariant& v) {
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), kFormatoIso);
}
// An invalid date and an empty text are both written as NULL instead of as an empty value.
QVariant columnaDeFecha(const QDate& f) { return f.isValid() ? QVariant(f.toString(kFormatoIso)) : QVariant(); }
QVariant columnaDeTexto(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }
double importe(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Suma al centavo exacto: cada valor redondeado y sumado en centavos enteros.
double sumaRedondeada(const QList<QVariantList>& filas, int columna, double factor = 1.0) {
    // NULL cells are skipped. Each cell is converted to cents after the factor is applied, so 100
    // with factor 1.1 adds the cents of 110.
    qint64 centavos = 0;
    for (const QVariantList& f : filas)
        if (!f.value(columna).isNull()) centavos += ImporteEnCentavos(f.value(columna).toDouble() * factor);
    return double(centavos) / 100.0;
}

// Unlike sumaRedondeada, this adds the raw importes and rounds only the final sum.
double sumaAnexo(const QList<FilaAnexo>& filas) {
    double s = 0;
    for (const FilaAnexo& f : filas) s += f.importe;
    return Redondear(s);
}

}  // namespace

int Declaracion::periodo() const {
    // An impossible year or month gives 0 instead of a period. For example, year 2024 and month 3
    // give 202403.
    if (encabezado.anio <= 0 || encabezado.mes < 1 || encabezado.mes > 12) return 0;
    return encabezado.anio * 100 + encabezado.mes;
}

// ---- Cálculo ----

double ImpuestoLinea(double monto, double alicuota) { return Redondear(alicuota * monto / 100.0); }

// Both limits are allowed, so 0 and 99.99 are accepted while 100 is not.
bool AlicuotaValida(double alicuota) { return alicuota >= 0 && alicuota <= 99.99; }

Totales Calcular(const Declaracion& d) {
    Totales t;
    // El total suma los productos sin redondear: puede diferir en un centavo de la suma de los
    // impuestos que muestran los renglones, y así se declara.
    double productos = 0;
    for (const LineaActividad& l : d.lineas)
        if (!l.nombre.isEmpty()) productos += l.monto * l.alicuota / 100.0;
    t.impuesto = Redondear(productos);
    // The additional amount is kept unrounded here; Grabar rounds it when storing. For example, an
    // impuesto of 123.45 gives 12.345.
    t.adicional = t.impuesto * 0.1;
    t.pagoACuenta = d.encabezado.pagoACuenta;
    t.saldoAnterior = d.encabezado.saldoAnterior;
    t.retenciones = sumaAnexo(d.retenciones);
    t.percepciones = sumaAnexo(d.percepciones);
    // For example, impuesto 1000, adicional 100, payment on account 300, previous balance 0,
    // retenciones 50 and percepciones 0 give 750. Because that is not negative, the label favours
    // the organism.
    t.saldo = Redondear(t.impuesto + t.adicional - t.pagoACuenta - t.saldoAnterior - t.retenciones - t.percepciones);
    t.rotuloSaldo = t.saldo < 0 ? kRotuloSaldoContribuyente : kRotuloSaldoOrganismo;
    t.fondo = Redondear(d.encabezado.baseFondo * 0.01);
    t.solidario = Redondear(d.encabezado.aporteSolidario);
    // A negative balance leaves the total out: with a saldo of -200, fondo 10 and solidario 5, the
    // total is 15.
    t.total = Redondear(t.saldo < 0 ? t.fondo + t.solidario : t.saldo + t.fondo + t.solidario);
    return t;
}

std::optional<QString> MontoAproximado(const QDate& vencimiento, const QDate& pago, double total,
                                       std::optional<double> porcentajeRecargo) {
    // nullopt means the amount cannot be worked out. An empty string means the period gives no
    // days of surcharge.
    if (!vencimiento.isValid() || !porcentajeRecargo) return std::nullopt;
    const double tasa = *porcentajeRecargo / 100.0;
    const QDate referencia = pago.isValid() ? pago : hoy();
    const int dias = DiasEntreFechas(referencia, vencimiento);
    if (dias <= 0) return QString();
    // The surcharge grows linearly per 30 days. For example, a total of 1000 at 3 % for 15 days
    // gives 15 × 0.03 / 30 × 1000 + 1000 = 1015.
    return QStringLiteral("Al (%1), el monto aproximado a abonar es de $%2")
        .arg(referencia.toString(QStringLiteral("dd/MM/yyyy")), FormatoImporte(dias * tasa / 30.0 * total + total));
}

std::optional<QString> MontoAproximado(BaseDatos& bd, const QDate& vencimiento, const QDate& pago, double total) {
    if (!vencimiento.isValid()) return std::nullopt;
    try {
        // Only the first preferences row is used; with no row, there is no amount.
        const QList<QVariantList> pref = bd.filas(QStringLiteral("SELECT nPorcRec FROM [8264Pref] LIMIT 1"));
        if (pref.isEmpty()) return std::nullopt;
        return MontoAproximado(vencimiento, pago, total, importe(pref.first().value(0)));
    } catch (const ErrorNumerado&) {
        // A database error returns the error text, so the caller shows it instead of a missing
        // amount.
        return kErrorInteres;
    }
}

// ---- Lecturas ----

QList<FilaAnexo> LeerAnexo(BaseDatos& bd, Cuit cuit, int periodo, QChar tipo) {
    QList<FilaAnexo> filas;
    for (const QVariantList& f :
         bd.filas(QStringLiteral("SELECT nOrden, nCuitAgte, nImporte FROM [8264ReP] "
                                 "WHERE nCuit = ? AND nPeriodo = ? AND cTipReg = ? ORDER BY nOrden"),
                  {cuit.columna(), periodo, QString(tipo)}))
        filas << FilaAnexo{f.value(0).toLongLong(), Cuit::deColumna(f.value(1)), importe(f.value(2))};
    return filas;
}

double PagosACuentaDelMes(BaseDatos& bd, Cuit cuit, int anio, int mes) {
    const QDate desde(anio, mes, 1);
    // An impossible month, such as 13, returns 0 without querying.
    if (!desde.isValid()) return 0;
    // The first ten characters of FecFact are compared as ISO text, whose order matches date
    // order, from day 1 to the month's last day. A SUM over no rows is NULL and becomes 0.
    const QVariant suma = bd.escalar(QStringLiteral("SELECT SUM(nAdicional + nImpuesto) FROM [8264PagCta] "
                                                    "WHERE nCuit = ? AND substr(FecFact, 1, 10) BETWEEN ? AND ?"),
                                     {cuit.columna(), desde.toString(kFormatoIso),
                                      desde.addMonths(1).addDays(-1).toString(kFormatoIso)});
    return Redondear(importe(suma));
}

QString CarpetaProduccionPrimaria() { return leerPerfil(kSeccionPerfil, kClaveProduccion); }

double MontoProduccionPrimaria(const QString& carpeta, Cuit cuit, int anio, int mes) {
    // A blank folder means there is no external source, so nothing is added.
    if (carpeta.trimmed().isEmpty()) return 0;
    const QString archivo = QDir(carpeta).filePath(kArchivoProduccion);
    // This opens a second, separate connection with its own password; it is closed once both
    // queries have run.
    auto otra = BaseDatos::abrir(archivo, false, QStringLiteral(";PWD=") + claveProduccionPrimaria());
    // Mes sin cero delante, año y CUIT de once cifras, comparados como textos: así los guarda ese sistema.
    const QVariantList clave{QString::number(mes), QString::number(anio), cuit.digitos()};
    const QList<QVariantList> p = otra->filas(
        QStringLiteral("SELECT SBTINGBRUT FROM CUERPOP WHERE CAST(MESPF AS TEXT) = ? AND CAST([AÑOPF] AS TEXT) = ? "
                       "AND CAST(IDCONTREM AS TEXT) = ?"),
        clave);
    const QList<QVariantList> t = otra->filas(
        QStringLiteral("SELECT IMPINGBRUTOS, ADICIONAL FROM CUERPOT WHERE CAST(MESPF AS TEXT) = ? "
                       "AND CAST([AÑOPF] AS TEXT) = ? AND CAST(IDCONT AS TEXT) = ?"),
        clave);
    otra->cerrar();
    // CUERPOP amounts are scaled by 1.1, and both CUERPOT columns are added as they are. Each sum
    // is taken in cents, and the total is rounded again.
    return Redondear(sumaRedondeada(p, 0, 1.1) + sumaRedondeada(t, 0) + sumaRedondeada(t, 1));
}

// ---- Carga ----

namespace {

// Pasos 1 a 5 de la carga; los errores suben a CargarForma.
ResultadoCarga cargar(BaseDatos& bd, Declaracion& d, const QString& carpetaProduccion) {
    Encabezado& e = d.encabezado;
    const double cuit = e.cuit.columna();

    const QList<QVariantList> cab = bd.filas(
        QStringLiteral("SELECT nAnoDec, nMesDec, nCheque, FecChq, cBanco, cLocaBco, FecVenc, FecPago, nAdicio, "
                       "nMontoFSP, nPagCta, nSaldoAntFavor, nAporteSolidario, nTipoDDJJ FROM [8264Bol] "
                       "WHERE nCuit = ? AND nAnoDec = ? AND nMesDec = ?"),
        {cuit, e.anio, e.mes});
    // Whether a header row existed decides between reading the stored values and seeding the
    // payment on account.
    d.guardada = !cab.isEmpty();
    if (d.guardada) {
        const QVariantList& f = cab.first();
        e.anio = f.value(0).toInt();
        e.mes = f.value(1).toInt();
        // A NULL cheque leaves the number the caller already had.
        if (!f.value(2).isNull()) e.cheque = f.value(2).toString();
        e.fechaCheque = fechaDeColumna(f.value(3));
        e.banco = f.value(4).toString();
        e.localidadBanco = f.value(5).toString();
        e.vencimiento = fechaDeColumna(f.value(6));
        e.pago = fechaDeColumna(f.value(7));
        e.baseFondo = importe(f.value(9));
        e.pagoACuenta = importe(f.value(10));
        e.saldoAnterior = importe(f.value(11));
        e.aporteSolidario = importe(f.value(12));
        // Any nonzero nTipoDDJJ marks the declaration as original.
        e.original = f.value(13).toInt() != 0;
    } else {
        // This path is only for unsaved declarations. The payment on account is the month's
        // payments plus primary production, so the external file is opened only here.
        e.pagoACuenta = Redondear(PagosACuentaDelMes(bd, e.cuit, e.anio, e.mes) +
                                  MontoProduccionPrimaria(carpetaProduccion, e.cuit, e.anio, e.mes));
    }

    // El padrón guarda las actividades numeradas en nRubro: ese es el orden de los renglones.
    const QList<QVariantList> lineas = bd.filas(
        QStringLiteral("SELECT d.nCodRubro, r.cNomRubro, d.nMontoImp, d.nAlicuota, r.nAlicuota FROM [8264Det] d "
                       "INNER JOIN [8264Rub] r ON r.nCodRubro = d.nCodRubro "
                       "WHERE d.nCuit = ? AND d.nCodRubro <> 0 ORDER BY d.nRubro, d.rowid"),
        {cuit});
    // The header may already have changed, but CargarForma restores the caller's declaration in
    // this case.
    if (lineas.isEmpty()) return ResultadoCarga::SinActividades;
    d.lineas.clear();
    // Only the first kLineas activities become lines; any extra rows are ignored.
    for (const QVariantList& f : lineas.mid(0, kLineas)) {
        LineaActividad l;
        l.codigo = f.value(0).toLongLong();
        l.nombre = f.value(1).toString();
        l.monto = importe(f.value(2));
        // Sin monto declarado todavía, la alícuota es la del catálogo; después, la que se declaró.
        l.alicuota = l.monto == 0 ? importe(f.value(4)) : importe(f.value(3));
        d.lineas << l;
    }

    // The period is taken after the header has been read, so the annexes match the year and month
    // on the form.
    d.retenciones = LeerAnexo(bd, e.cuit, d.periodo(), kRetencion);
    d.percepciones = LeerAnexo(bd, e.cuit, d.periodo(), kPercepcion);
    d.totales = Calcular(d);

    // El calendario manda sobre el vencimiento guardado; sin fila, queda vacío.
    e.vencimiento = QDate::fromString(
        BuscarVencimiento(bd, d.periodo(), conceptocal::DDJJContribuyente, int(e.cuit.numero() % 10)).left(10),
        kFormatoIso);
    return ResultadoCarga::Cargada;
}

}  // namespace

Carga CargarForma(BaseDatos& bd, const Declaracion& actual, const QString& carpetaProduccion) {
    // The wait cursor stays for the whole load and returns when the function leaves.
    const CursorEspera espera;
    Carga c;
    // The work is done on a copy, so the caller's declaration only changes through a successful
    // result.
    c.declaracion = actual;
    try {
        c.resultado = cargar(bd, c.declaracion, carpetaProduccion);
    } catch (const ErrorNumerado& e) {
        // The function name is appended so the error box shows where the failure happened.
        mostrarMensaje(cuadroErrorDosPuntos(e.numero(), e.descripcion()) + QStringLiteral("\nCargarForma"),
                       Icono::Critico, Botones::Aceptar, kTituloDeclaracion);
        c.resultado = ResultadoCarga::Error;
        c.declaracion = actual;
        return c;
    }
    if (c.resultado == ResultadoCarga::SinActividades) {
        mostrarMensaje(kSinActividades, Icono::Informacion, Botones::Aceptar, kTituloDeclaracion);
        c.declaracion = actual;
    }
    return c;
}

// ---- Grabación ----

bool Grabar(BaseDatos& bd, const Declaracion& d) {
    const Encabezado& e = d.encabezado;
    // An empty CUIT, or a year or month of zero, stops the save before anything is written.
    if (e.cuit.vacio() || e.anio == 0 || e.mes == 0) {
        mostrarMensaje(kDatosIncompletos, Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
        return false;
    }
    if (!e.vencimiento.isValid()) {
        mostrarMensaje(kVencimientoInvalido, Icono::Critico, Botones::Aceptar, kTituloDeclaracion);
        return false;
    }
    const CursorEspera espera;
    // Totals are recomputed from the lines and annexes; d.totales is not used.
    const Totales t = Calcular(d);
    const double cuit = e.cuit.columna();

    // Solo queda la última declaración de cada contribuyente: los anexos de otro período se van.
    auto anexos = [&] {
        // Annex rows of this CUIT from any other period, or with no period, are deleted, while the
        // current period's rows are left as they were typed.
        bd.ejecutar(QStringLiteral("DELETE FROM [8264ReP] WHERE nCuit = ? AND (nPeriodo IS NULL OR nPeriodo <> ?)"),
                    {cuit, d.periodo()});
    };
    auto cabecera = [&] {
        // Lo guardado es lo que se ve: cada importe con sus dos decimales.
        const QVariantList v{e.anio,
                             e.mes,
                             columnaDeTexto(e.cheque),
                             columnaDeFecha(e.fechaCheque),
                             columnaDeTexto(e.banco),
                             columnaDeTexto(e.localidadBanco),
                             columnaDeFecha(e.vencimiento),
                             columnaDeFecha(e.pago),
                             Redondear(t.adicional),
                             t.fondo,
                             Redondear(e.baseFondo),
                             t.solidario,
                             Redondear(t.pagoACuenta + t.percepciones + t.retenciones),
                             t.percepciones,
                             Redondear(t.pagoACuenta),
                             Redondear(t.saldoAnterior),
                             e.original ? 1 : 0,
                             cuit};
        // The values follow the placeholder order of both statements, with nCuit last. Because the
        // UPDATE matches by CUIT only, each contributor keeps a single header row, inserted only
        // when none existed.
        if (bd.ejecutar(QStringLiteral("UPDATE [8264Bol] SET nAnoDec = ?, nMesDec = ?, nCheque = ?, FecChq = ?, "
                                       "cBanco = ?, cLocaBco = ?, FecVenc = ?, FecPago = ?, nAdicio = ?, nFSP = ?, "
                                       "nMontoFSP = ?, nAporteSolidario = ?, nRetenc = ?, nPercep = ?, nPagCta = ?, "
                                       "nSaldoAntFavor = ?, nTipoDDJJ = ? WHERE nCuit = ?"),
                        v) == 0)
            bd.ejecutar(QStringLiteral("INSERT INTO [8264Bol] (nAnoDec, nMesDec, nCheque, FecChq, cBanco, cLocaBco, "
                                       "FecVenc, FecPago, nAdicio, nFSP, nMontoFSP, nAporteSolidario, nRetenc, "
                                       "nPercep, nPagCta, nSaldoAntFavor, nTipoDDJJ, nCuit) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        v);
    };
    // La declaración no agrega ni quita actividades: un código que ya no está en la lista se saltea.
    auto lineas = [&] {
        for (const LineaActividad& l : d.lineas.mid(0, kLineas)) {
            // Code 0 marks an empty line and is never written.
            if (l.codigo == 0) continue;
            // Each line's nImpuesto is rounded on its own by ImpuestoLinea, while Calcular rounds
            // only the overall sum.
            bd.ejecutar(QStringLiteral("UPDATE [8264Det] SET nMontoImp = ?, nAlicuota = ?, nImpuesto = ? "
                                       "WHERE nCuit = ? AND nCodRubro = ?"),
                        {Redondear(l.monto), Redondear(l.alicuota), ImpuestoLinea(l.monto, l.alicuota), cuit,
                         double(l.codigo)});
        }
    };

    ManejadorEstandar m(kTituloDeclaracion, QString());
    // The three steps are passed in the order annexes, header, lines, each paired with its label.
    return m.enTransaccion(bd, QStringLiteral("ImagenPDF"),
                           {{QStringLiteral("ImagenPDF"), anexos},
                            {QStringLiteral("FormaABoleta"), cabecera},
                            {QStringLiteral("FormaADetaklle"), lineas}});
}

// ---- Limpieza ----

Declaracion LimpiarForma(Cuit cuit) {
    // Only the CUIT is kept; every other field starts at its default value.
    Declaracion d;
    d.encabezado.cuit = cuit;
    return d;
}

}  // namespace rvx::declaracion
