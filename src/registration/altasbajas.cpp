/*
 * Reads one taxpayer's data for the activity additions and removals form, checks it, saves it and
 * prints it with its PDF417 code. `leerAltasBajas` and `renglonesImpuesto` fill the form from
 * 8264Con, InicioActiv, ContribImpuesto and 8264Det. `grabarAltasBajas` runs three steps in one
 * transaction: the real address, the activities and the taxes. Saving also rebuilds DetTemporal,
 * and the print query Q2263b joins that table. Printing therefore has to follow a save for the
 * same CUIT. `imprimirAltasBajas` builds the code text, stores it, builds Q2263b and only then
 * sends the report.
 */
#include "registration/altasbajas.h"

#include <cmath>

#include "common/codigos.h"
#include "common/errores.h"
#include "common/impresion.h"
#include "core/basedatos.h"
#include "core/cursor.h"
#include "registration/formularios.h"

namespace rvx::inscripcion {

// Used as the title of every message and transaction handler in this file, and as the first entry
// of the copy description.
const QString kTituloAltasBajas = QStringLiteral("Altas y Bajas de Actividades");

namespace {

using domicilio::enteroGuardado;

// Adding this tax requires a positive employee count in `validarAltasBajas`.
constexpr int kImpuestoEmpleados = 2;
// Both movement lists in the code are padded to exactly this many entries, so the code text always
// has the same length.
constexpr int kMovimientosPDF = 10;  // lugares de impuestos y de actividades en el código

// A null database value gives an empty QString.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// La fecha del campo ("dd/mm/aaaa") como la lleva el código; nula si no es una fecha.
QDate fechaEscrita(const QString& t) { return QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy")); }

}  // namespace

// `textoMovimiento` indexes this list with the enum's integer value, so its order has to follow
// `Movimiento`. `value()` gives an empty string for an index outside the list.
QStringList movimientos() { return {QStringLiteral("Alta"), QStringLiteral("Baja"), QStringLiteral("--")}; }

QString textoMovimiento(Movimiento m) { return movimientos().value(int(m)); }

// ------------------------------------------------------------------ lectura

QList<RenglonImpuesto> renglonesImpuesto(BaseDatos& bd, const QList<int>& propios) {
    QList<RenglonImpuesto> r;
    // Every tax in the catalogue gets a row. Only those in `propios` are marked as held, and each
    // row starts with no movement and no date.
    for (const Impuesto& i : leerImpuestos(bd)) r.append({i.codigo, i.descripcion, propios.contains(i.codigo), Movimiento::Ninguno, QString()});
    return r;
}

std::optional<AltasBajasLeido> leerAltasBajas(BaseDatos& bd, Cuit cuit) {
    // Only a taxpayer with a type 'D' row exists for this form; without it the result is nullopt.
    const auto con = bd.filas(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE nCuit = ? AND cTipoCont = 'D'"), {cuit.columna()});
    if (con.isEmpty()) return std::nullopt;
    AltasBajasLeido r;
    r.razonSocial = texto(con.first().value(0));
    const auto fila = bd.filas(QStringLiteral("SELECT nCodCalleR, cNomCalleR, nNroDomR, cBarrioDomR, cPisoDomR, cDeptoDomR, cEstPostalR, "
                                              "cTelR, nCodLocR, nQEmpl, nTipoIva FROM InicioActiv WHERE nCuit = ?"),
                               {cuit.columna()});
    // With no InicioActiv row, `hayFila` stays false and the address, employees and VAT type keep
    // their default values.
    if (!fila.isEmpty()) {
        r.hayFila = true;
        r.real = domicilioGuardado(bd, fila.first());
        r.empleados = enteroGuardado(fila.first().value(9));
        // Column 10 is nTipoIva, forced into 1..4, so a stored 0 reads as 1 and a 7 as 4.
        r.tipoIva = std::clamp(int(enteroGuardado(fila.first().value(10))), 1, 4);
    }
    for (const auto& f : bd.filas(QStringLiteral("SELECT nImpuesto FROM ContribImpuesto WHERE nCuit = ?"), {cuit.columna()}))
        r.impuestos.append(int(enteroGuardado(f.value(0))));
    // The inner join drops activities whose code is missing from 8264Rub. The rest come out
    // ordered by code.
    for (const auto& f : bd.filas(QStringLiteral("SELECT d.nCodRubro, r.cNomExtend, d.nAlicuota FROM [8264Det] d "
                                                 "INNER JOIN [8264Rub] r ON r.nCodRubro = d.nCodRubro WHERE d.nCuit = ? ORDER BY d.nCodRubro"),
                                  {cuit.columna()}))
        r.actividades.append({enteroGuardado(f.value(0)), texto(f.value(1)), f.value(2).toDouble()});
    return r;
}

// ------------------------------------------------------------------ controles

std::optional<FallaAltasBajas> validarAltasBajas(const AltasBajas& d) {
    using P = PestanaAltasBajas;
    using C = CampoAltasBajas;
    // Checks run in a fixed order and only the first failure is returned, with the tab and field
    // to focus. The employee check applies only when tax 2 is being added.
    const QString error = QStringLiteral("Error");
    if (d.cuit.vacio()) return FallaAltasBajas{QStringLiteral("Contribuyente no seleccionado."), Icono::Critico, error, P::Ninguna, C::Cuit};
    if (d.real.nombreCalle.trimmed().isEmpty())
        return FallaAltasBajas{QStringLiteral("Falta nombre de la calle."), Icono::Ninguno, QString(), P::Domicilio, C::NombreCalle};
    if (d.real.codigoLocalidad <= 0)
        return FallaAltasBajas{QStringLiteral("Falta Código de la Localidad."), Icono::Critico, error, P::Domicilio, C::Localidad};
    for (const RenglonImpuesto& i : d.impuestos)
        if (i.codigo == kImpuestoEmpleados && i.movimiento == Movimiento::Alta && d.empleados <= 0)
            return FallaAltasBajas{QStringLiteral("Cantidad de empleados debe ser mayor que cero."), Icono::Critico, error, P::Impuestos,
                                   C::Empleados};
    return std::nullopt;
}

// ------------------------------------------------------------------ grabación

bool grabarAltasBajas(BaseDatos& bd, AltasBajas& d) {
    const CursorEspera espera;
    const double cuit = d.cuit.columna();
    auto inicio = [&] {
        const domicilio::Domicilio& r = d.real;
        // The value order matches both column lists, with the CUIT last: it fills the WHERE of the
        // UPDATE and the last column of the INSERT. Texts are cut to the column widths, such as 22
        // characters for the street name.
        const QVariantList v{double(r.codigoCalle), r.nombreCalle.left(22), r.barrio.left(15), double(r.numero), r.piso.left(2),
                             r.depto.left(3), r.estacionPostal.left(6), r.telefono.left(15), double(r.codigoLocalidad),
                             double(d.empleados), double(d.tipoIva), cuit};
        if (bd.escalar(QStringLiteral("SELECT count(*) FROM InicioActiv WHERE nCuit = ?"), {cuit}).toInt() > 0)
            bd.ejecutar(QStringLiteral("UPDATE InicioActiv SET nCodCalleR = ?, cNomCalleR = ?, cBarrioDomR = ?, nNroDomR = ?, cPisoDomR = ?, "
                                       "cDeptoDomR = ?, cEstPostalR = ?, cTelR = ?, nCodLocR = ?, nQEmpl = ?, nTipoIva = ? WHERE nCuit = ?"),
                        v);
        else
            bd.ejecutar(QStringLiteral("INSERT INTO InicioActiv (nCodCalleR, cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, cDeptoDomR, "
                                       "cEstPostalR, cTelR, nCodLocR, nQEmpl, nTipoIva, nCuit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        v);
    };
    auto rubros = [&] {
        // DetTemporal is recreated on every save, so it holds only this save's movements.
        // `crearConsultaAltasBajas` later prints from it.
        bd.ejecutar(QStringLiteral("DROP TABLE IF EXISTS DetTemporal"));
        bd.ejecutar(QStringLiteral("CREATE TABLE DetTemporal (nCuit DOUBLE, nCodRubro DOUBLE, nAliCuota DOUBLE, Movimiento TEXT (10), "
                                   "Fecha TEXT(15), CONSTRAINT PK PRIMARY KEY (nCuit, nCodRubro))"));
        const QString temporal = QStringLiteral("INSERT INTO DetTemporal (nCuit, nCodRubro, nAliCuota, Movimiento, Fecha) VALUES (?, ?, ?, ?, ?)");
        bool hay = false;
        for (const RenglonActividad& a : d.actividades) {
            const QVariantList clave{cuit, double(a.codigo)};
            const double alicuota = Redondear(a.alicuota);
            // An activity with no movement only gets its rate rewritten and is not listed in
            // DetTemporal.
            if (a.movimiento == Movimiento::Ninguno) {
                bd.ejecutar(QStringLiteral("UPDATE [8264Det] SET nAlicuota = ? WHERE nCuit = ? AND nCodRubro = ?"), QVariantList{alicuota} + clave);
                continue;
            }
            bd.ejecutar(temporal, clave + QVariantList{alicuota, textoMovimiento(a.movimiento), a.fecha.left(15)});
            hay = true;
            // A removal deletes the activity. An addition updates the rate if the row is already
            // there, otherwise it inserts a new row.
            if (a.movimiento == Movimiento::Baja) {
                bd.ejecutar(QStringLiteral("DELETE FROM [8264Det] WHERE nCuit = ? AND nCodRubro = ?"), clave);
            } else if (bd.escalar(QStringLiteral("SELECT count(*) FROM [8264Det] WHERE nCuit = ? AND nCodRubro = ?"), clave).toInt() > 0) {
                bd.ejecutar(QStringLiteral("UPDATE [8264Det] SET nAlicuota = ? WHERE nCuit = ? AND nCodRubro = ?"), QVariantList{alicuota} + clave);
            } else {
                // Una actividad agregada aquí no tiene orden en la lista del padrón: nRubro queda vacío.
                bd.ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nCodRubro, nAlicuota) VALUES (?, ?, ?)"), clave + QVariantList{alicuota});
            }
        }
        // El formulario impreso necesita una fila aunque no haya movimientos.
        if (!hay) bd.ejecutar(temporal, {cuit, 0.0, 0.0, QString(QLatin1String("")), QString(QLatin1String(""))});
    };
    // Held flags are collected inside the transaction and copied into `d` only after it succeeds.
    // A failed save returns before that copy, so the form's checkboxes stay as they were.
    QList<bool> tiene;
    auto impuestos = [&] {
        tiene.clear();
        for (const RenglonImpuesto& i : d.impuestos) {
            const QVariantList clave{cuit, double(i.codigo)};
            bool t = i.tiene;
            // A removal deletes the row and the tax counts as no longer held, whatever the
            // checkbox said.
            if (i.movimiento == Movimiento::Baja) {
                bd.ejecutar(QStringLiteral("DELETE FROM ContribImpuesto WHERE nCuit = ? AND nImpuesto = ?"), clave);
                t = false;
            } else if (i.movimiento == Movimiento::Alta && !i.tiene) {
                // La casilla puede no reflejar la tabla (otra ventana la cambió): no se duplica la fila.
                bd.ejecutar(QStringLiteral("INSERT OR IGNORE INTO ContribImpuesto (nCuit, nImpuesto) VALUES (?, ?)"), clave);
                t = true;
            }
            tiene.append(t);
        }
    };
    ManejadorEstandar m(kTituloAltasBajas, QString());
    // The three steps run in the listed order under the name "Actualizar". On failure the function
    // returns false and leaves `d` untouched.
    if (!m.enTransaccion(bd, QStringLiteral("Actualizar"),
                         {{QStringLiteral("GrabarInicioActiv"), inicio},
                          {QStringLiteral("GrabarRubros"), rubros},
                          {QStringLiteral("GrabarContribImpuesto"), impuestos}}))
        return false;
    // Both sizes bound the loop, in case `tiene` was not filled for every row.
    for (qsizetype i = 0; i < tiene.size() && i < d.impuestos.size(); ++i) d.impuestos[i].tiene = tiene[i];
    return true;
}

// ------------------------------------------------------------------ PDF417

std::optional<QString> datosPDF2267(BaseDatos& bd, const AltasBajas& d, QString* motivo) {
    // Every failure returns nullopt and, if the caller passed a pointer, leaves the reason in
    // `motivo`.
    const auto falla = [motivo](const QString& m) -> std::optional<QString> {
        if (motivo) *motivo = m;
        return std::nullopt;
    };
    // The inner join with 8264Det means a taxpayer with no stored activity yields no row. LIMIT 1
    // keeps one row even when there are several activities.
    const auto filas = bd.filas(
        QStringLiteral("SELECT i.nCuit, c.cRazSoc, i.nTipoIva, c.nCodCalle, c.cNomCalle, c.cBarrioDom, c.nNroDom, c.cPisoDom, c.cDeptoDom, "
                       "c.cEstPostal, c.cTel, c.nCodLoc, i.nCodCalleR, i.cNomCalleR, i.cBarrioDomR, i.nNroDomR, i.cPisoDomR, i.cDeptoDomR, "
                       "i.cEstPostalR, i.cTelR, i.nCodLocR, i.nQEmpl "
                       "FROM InicioActiv i INNER JOIN [8264Con] c ON c.nCuit = i.nCuit AND c.cTipoCont = 'D' "
                       "INNER JOIN [8264Det] d ON d.nCuit = i.nCuit WHERE i.nCuit = ? LIMIT 1"),
        {d.cuit.columna()});
    if (filas.isEmpty()) return falla(QStringLiteral("El contribuyente no tiene actividades guardadas."));
    const QVariantList& f = filas.first();
    // Columns 3 and 12 are the street codes of the two addresses. A code above 9999 stops the
    // build with `calleNoCabe`'s message.
    for (int col : {3, 12})
        if (const qint64 calle = enteroGuardado(f.value(col)); calle > 9999) return falla(calleNoCabe(calle));

    // Fixed order: the literal "102", an 11-digit CUIT, a 30-character name, a 1-digit VAT type,
    // then the address starting at column 3 and the real address starting at column 12.
    RenglonPDF r;
    r.literal(QStringLiteral("102"));
    r.numero(f.value(0), 11);
    r.texto(f.value(1), 30);
    r.numero(f.value(2), 1);
    r.domicilio(f, 3);
    r.domicilio(f, 12);
    int cantidad = 0;
    // Each tax movement takes 2 + 1 + 8 = 11 characters: the code, the movement as its enum value
    // and the date as yyyyMMdd. Padding entries are "000" plus 8 spaces, also 11 characters. Taxes
    // with no movement are skipped, so they add nothing.
    for (const RenglonImpuesto& i : d.impuestos) {
        if (i.movimiento == Movimiento::Ninguno) continue;
        const QDate fecha = fechaEscrita(i.fecha);
        if (!fecha.isValid()) return falla(QStringLiteral("Falta la fecha del movimiento de %1.").arg(i.descripcion));
        if (++cantidad > kMovimientosPDF) return falla(QStringLiteral("Hay más de diez movimientos de impuestos."));
        r.numero(double(i.codigo), 2);
        r.numero(double(int(i.movimiento)), 1);
        r.literal(fecha.toString(QStringLiteral("yyyyMMdd")));
    }
    for (int i = cantidad; i < kMovimientosPDF; ++i) r.literal(QStringLiteral("000") + QString(8, QLatin1Char(' ')));
    r.numero(f.value(21), 4, QStringLiteral("empleados"));
    cantidad = 0;
    // Each activity movement takes 6 + 6 + 1 + 8 = 21 characters, and the padding of 13 zeros plus
    // 8 spaces matches that length.
    for (const RenglonActividad& a : d.actividades) {
        if (a.movimiento == Movimiento::Ninguno) continue;
        const QDate fecha = fechaEscrita(a.fecha);
        if (!fecha.isValid()) return falla(QStringLiteral("Falta la fecha del movimiento de la actividad %1.").arg(a.codigo));
        if (++cantidad > kMovimientosPDF) return falla(QStringLiteral("Hay más de diez movimientos de actividades."));
        r.numero(double(a.codigo), 6, QStringLiteral("actividad"));
        // The rate is sent in hundredths, so 3.5 becomes 350, padded to 6 digits.
        r.numero(double(std::llround(Redondear(a.alicuota) * 100)), 6, QStringLiteral("alícuota"));
        r.numero(double(int(a.movimiento)), 1);
        r.literal(fecha.toString(QStringLiteral("yyyyMMdd")));
    }
    for (int i = cantidad; i < kMovimientosPDF; ++i) r.literal(QString(13, QLatin1Char('0')) + QString(8, QLatin1Char(' ')));
    // Errors from the field writers are collected in `r` and checked once here, after every field
    // is written.
    if (r.fallo()) return falla(r.motivo());
    return r.texto();
}

// ------------------------------------------------------------------ consulta e impresión

void crearConsultaAltasBajas(BaseDatos& bd, Cuit cuit) {
    // The CUIT is written into the SQL text as a literal because the stored query takes no
    // parameters.
    const QString c = BaseDatos::literal(cuit.columna());
    // Only the placeholder row has code 0. When that row is the only one, the 8264Rub join is left
    // out and NombreRubro is empty. The rows are printed in the order they were inserted into
    // DetTemporal.
    const bool movimientos =
        bd.escalar(QStringLiteral("SELECT count(*) FROM DetTemporal WHERE nCuit = ? AND nCodRubro <> 0"), {cuit.columna()}).toInt() > 0;
    const QString sql = QStringLiteral(
        "SELECT i.nCuit, i.nTipoIva, i.nCodCalleR, i.cNomCalleR, i.cBarrioDomR, i.nNroDomR, i.cPisoDomR, i.cDeptoDomR, i.cEstPostalR, "
        "i.cTelR, i.nCodLocR, i.nQEmpl, c.nCodCalle, c.cNomCalle, c.cBarrioDom, c.nNroDom, c.cPisoDom, c.cDeptoDom, c.cEstPostal, c.cTel, "
        "c.nCodLoc, c.cRazSoc, p.PDFCode, l.cNomLoc, l.nCodPost, l.cNomProv, lr.cNomLoc AS cNomLocR, lr.nCodPost AS nCodPostR, "
        "lr.cNomProv AS cNomProvR, t.nCodRubro, t.nAliCuota, t.Movimiento, t.Fecha, %2 AS NombreRubro, "
        // La fila sin movimientos no muestra alícuota.
        "CASE WHEN t.nCodRubro <> 0 THEN t.nAliCuota END AS Alicuota "
        "FROM InicioActiv i INNER JOIN [8264Con] c ON c.nCuit = i.nCuit AND c.cTipoCont = 'D' "
        "LEFT JOIN PDF p ON p.nCuit = i.nCuit LEFT JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc "
        "LEFT JOIN [8264Loca] lr ON lr.nCodLoc = i.nCodLocR INNER JOIN DetTemporal t ON t.nCuit = i.nCuit %3"
        "WHERE i.nCuit = %1 ORDER BY t.rowid")
        .arg(c, movimientos ? QStringLiteral("r.cNomRubro") : QStringLiteral("''"),
             movimientos ? QStringLiteral("LEFT JOIN [8264Rub] r ON r.nCodRubro = t.nCodRubro ") : QString());
    bd.crearConsulta(QStringLiteral("Q2263b"), sql);
}

// Builds 3 formulas per tax plus 4 more slots. For 5 taxes that is 19 entries: slots 15 to 17 stay
// empty and slot 18 holds the regime.
QStringList formulasAltasBajas(const AltasBajas& d) {
    const auto formula = [](const QString& nombre, const QString& valor) {
        // Apostrophes are doubled so the value stays inside its quotes.
        return nombre + QStringLiteral("='") + DuplicarApostrofes(valor) + QLatin1Char('\'');
    };
    const int k = int(d.impuestos.size());
    QStringList f(3 * k + 4);
    for (int i = 0; i < k; ++i) {
        const RenglonImpuesto& r = d.impuestos[i];
        f[3 * i] = formula(QStringLiteral("Impuesto%1").arg(i), r.descripcion + QLatin1Char(':'));
        f[3 * i + 1] = formula(QStringLiteral("AB%1").arg(i), textoMovimiento(r.movimiento));
        // A tax with no movement prints no date, even if one was typed.
        f[3 * i + 2] = formula(QStringLiteral("Fecha%1").arg(i), r.movimiento == Movimiento::Ninguno ? QString() : r.fecha);
    }
    f[3 * k + 3] = QStringLiteral("Regimen = '") + DuplicarApostrofes(textoRegimen(d.tipoIva)) + QLatin1Char('\'');
    return f;
}

bool imprimirAltasBajas(BaseDatos& bd, const AltasBajas& d, SalidaCopias& salida, ErrorInforme* error) {
    const CursorEspera espera;
    QString motivo;
    std::optional<QString> datos;
    // A database error while building the code is treated like any other failure to build it.
    try {
        datos = datosPDF2267(bd, d, &motivo);
    } catch (const ErrorBD&) {
        datos.reset();
    }
    // Sin código no sale nada y no se dice nada, salvo una calle que el código no puede llevar.
    if (!datos) {
        avisarSiCalleNoCabe(motivo, kTituloAltasBajas);
        return false;
    }
    // The code is stored before the query is built. A failure here stops printing, and
    // `guardarPDF417` receives the title for its own messages.
    if (!guardarPDF417(bd, d.cuit.digitos(), *datos, kTituloAltasBajas)) return false;
    ManejadorEstandar consulta(kTituloAltasBajas, QStringLiteral("Imprimir» «frmP110b"), false, true);
    // A failure while building Q2263b stops printing before any copy is sent.
    if (!consulta.paso([&] { crearConsultaAltasBajas(bd, d.cuit); })) return false;
    TrabajoInforme trabajo;
    trabajo.plantilla = QStringLiteral("crppSI2102.rpt");
    trabajo.consulta = QStringLiteral("Q2263b");
    trabajo.formulas = formulasAltasBajas(d);
    // The report's error, if any, is handed back through `error`. The result is true only when no
    // error was reported.
    const ErrorInforme e = salida.copia(bd, trabajo, {kTituloAltasBajas, QStringLiteral("2267"), d.cuit.conGuiones(), QString()});
    if (error) *error = e;
    return !e.hay();
}

}  // namespace rvx::inscripcion
