/*
 * Handles form 2275, the total cease of activities of a direct contributor. It reads the name and
 * the real address with its cease date, checks the date and the address, and writes both to
 * InicioActiv. Printing first counts the joined rows and builds the Q2275 query with one row per
 * activity, stopping with a message if there are none. It then builds the PDF417 text from the
 * same joined rows, saves it and sends one copy of report crppsi2104.rpt. The shared kUnion text
 * keeps the count, the query and the PDF text on the same set of rows.
 */
#include "registration/cese.h"

#include "common/errores.h"
#include "common/impresion.h"
#include "core/basedatos.h"
#include "core/cursor.h"
#include "registration/formularios.h"

namespace rvx::inscripcion {

const QString kTituloCese = QStringLiteral("Cese total de actividades");

namespace {

using domicilio::enteroGuardado;

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Las filas del contribuyente con sus dos localidades, una por actividad.
const QString kUnion = QStringLiteral(
    "FROM [8264Con] c INNER JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc "
    "INNER JOIN InicioActiv i ON i.nCuit = c.nCuit INNER JOIN [8264Loca] lr ON lr.nCodLoc = i.nCodLocR "
    "INNER JOIN [8264Det] d ON d.nCuit = c.nCuit INNER JOIN [8264Rub] r ON r.nCodRubro = d.nCodRubro %2"
    "WHERE c.nCuit = %1 AND c.cTipoCont = 'D'");

}  // namespace

// With no InicioActiv row only the name is filled; with no direct 8264Con row the name is empty.
CeseLeido leerCese(BaseDatos& bd, Cuit cuit) {
    CeseLeido r;
    r.razonSocial = texto(bd.escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE nCuit = ? AND cTipoCont = 'D'"), {cuit.columna()}));
    const auto f = bd.filas(QStringLiteral("SELECT nCodCalleR, cNomCalleR, nNroDomR, cBarrioDomR, cPisoDomR, cDeptoDomR, cEstPostalR, cTelR, "
                                           "nCodLocR, fCese FROM InicioActiv WHERE nCuit = ?"),
                            {cuit.columna()});
    if (f.isEmpty()) return r;
    const QVariantList& v = f.first();
    r.real = domicilioGuardado(bd, v);
    // Only the first ten characters of fCese are parsed as an ISO date, so a value with a time
    // part after the date still reads. A null or unparsable value gives an invalid date.
    r.cese = v.value(9).isNull() ? QDate() : QDate::fromString(v.value(9).toString().left(10), Qt::ISODate);
    return r;
}

// Checks the date first, then the street, the typed locality and the nonzero locality of the real
// address. Every address failure uses index 0, and only the date failure carries the critical icon
// and kTituloCese; it is tagged CampoCambio::Nombre.
std::optional<FallaCambio> validarCese(const QDate& cese, const DomicilioEscrito& real) {
    if (!cese.isValid()) return FallaCambio{QStringLiteral("Fecha Inválida."), Icono::Critico, kTituloCese, CampoCambio::Nombre, 0};
    if (real.datos.nombreCalle.trimmed().isEmpty())
        return FallaCambio{QStringLiteral("Ingrese un  nombre de calle"), Icono::Ninguno, QString(), CampoCambio::Calle, 0};
    if (!real.localidadEscrita)
        return FallaCambio{QStringLiteral("Ingrese un código de localidad. "), Icono::Ninguno, QString(), CampoCambio::Localidad, 0};
    if (real.datos.codigoLocalidad == 0)
        return FallaCambio{QStringLiteral("El código de localidad no puede ser 0"), Icono::Ninguno, QString(), CampoCambio::Localidad, 0};
    return std::nullopt;
}

bool grabarCese(BaseDatos& bd, Cuit cuit, const QDate& cese, const domicilio::Domicilio& d) {
    const CursorEspera espera;
    auto grabar = [&] {
        const double n = cuit.columna();
        // The values follow the column lists of both statements, with the C.U.I.T. last. Texts are
        // cut to the widths the PDF417 gives them (22, 15, 2, 3, 6 and 15), and an invalid date is
        // stored as null.
        const QVariantList v{double(d.codigoCalle), d.nombreCalle.left(22), d.barrio.left(15), double(d.numero), d.piso.left(2),
                             d.depto.left(3), d.estacionPostal.left(6), d.telefono.left(15), double(d.codigoLocalidad),
                             cese.isValid() ? QVariant(cese.toString(Qt::ISODate)) : QVariant(), n};
        // Every InicioActiv row of the C.U.I.T. is updated; with none, one row is inserted.
        if (bd.escalar(QStringLiteral("SELECT count(*) FROM InicioActiv WHERE nCuit = ?"), {n}).toInt() > 0)
            bd.ejecutar(QStringLiteral("UPDATE InicioActiv SET nCodCalleR = ?, cNomCalleR = ?, cBarrioDomR = ?, nNroDomR = ?, cPisoDomR = ?, "
                                       "cDeptoDomR = ?, cEstPostalR = ?, cTelR = ?, nCodLocR = ?, fCese = ? WHERE nCuit = ?"),
                        v);
        else
            bd.ejecutar(QStringLiteral("INSERT INTO InicioActiv (nCodCalleR, cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, cDeptoDomR, "
                                       "cEstPostalR, cTelR, nCodLocR, fCese, nCuit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        v);
    };
    ManejadorEstandar m(kTituloCese, QString());
    return m.enTransaccion(bd, QStringLiteral("Actualizar"), {{QStringLiteral("Actualizar"), grabar}});
}

std::optional<QString> datosPDF2275(BaseDatos& bd, Cuit cuit, const QDate& cese, QString* motivo) {
    // Every failure below goes through this helper, so motivo is filled whenever nothing is
    // returned.
    const auto falla = [motivo](const QString& m) -> std::optional<QString> {
        if (motivo) *motivo = m;
        return std::nullopt;
    };
    // Rows come in nRubro, then rowid order, which fixes the order of the activity codes in the
    // text.
    const auto filas = bd.filas(QStringLiteral("SELECT c.cRazSoc, c.nCodCalle, c.cNomCalle, c.cBarrioDom, c.nNroDom, c.cPisoDom, c.cDeptoDom, "
                                               "c.cEstPostal, c.cTel, c.nCodLoc, i.nCodCalleR, i.cNomCalleR, i.cBarrioDomR, i.nNroDomR, "
                                               "i.cPisoDomR, i.cDeptoDomR, i.cEstPostalR, i.cTelR, i.nCodLocR, d.nCodRubro ") +
                                    kUnion.arg(BaseDatos::literal(cuit.columna()), QString()) + QStringLiteral(" ORDER BY d.nRubro, d.rowid"));
    if (filas.isEmpty()) return falla(QStringLiteral("El contribuyente no tiene actividades guardadas."));
    // The text has room for ten activities, so an eleventh fails here before any field is written.
    if (filas.size() > 10) return falla(QStringLiteral("El contribuyente tiene más de diez actividades."));
    // The header comes from the first row. Column 0 is cRazSoc, 1 to 9 the legal address, 10 to 18
    // the real one and 19 the rubro code.
    const QVariantList& f = filas.first();
    for (int col : {1, 10})
        if (const qint64 calle = enteroGuardado(f.value(col)); calle > 9999) return falla(calleNoCabe(calle));
    // The length adds up to 267: 3 for "104", 11 for the C.U.I.T., 30 for the name, 77 for each
    // address, 1 for "N", 8 for the date and 6 for each of ten rubros.
    RenglonPDF r;
    r.literal(QStringLiteral("104"));
    r.numero(double(cuit.numero()), 11);
    r.texto(f.value(0), 30);
    const int anchos[] = {4, 22, 15, 5, 2, 3, 6, 15, 5};
    for (int base : {1, 10}) {
        for (int k = 0; k < 9; ++k) {
            if (k == 0 || k == 3 || k == 8) r.numero(f.value(base + k), anchos[k]);
            else r.texto(f.value(base + k), anchos[k]);
        }
    }
    r.literal(QStringLiteral("N"));
    // An invalid date becomes eight blanks, so the rubros keep their positions.
    r.literal(cese.isValid() ? cese.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' ')));
    for (const auto& a : filas) r.numero(a.value(19), 6);
    // With three activities, three codes are written, followed by seven "000000".
    for (qsizetype i = filas.size(); i < 10; ++i) r.literal(QStringLiteral("000000"));
    if (r.fallo()) return falla(r.motivo());
    return r.texto();
}

bool imprimirCese(BaseDatos& bd, Cuit cuit, const QDate& cese, SalidaCopias& salida, ErrorInforme* error) {
    const CursorEspera espera;
    const QString q = QStringLiteral("Q2275");
    bool hay = false;
    ManejadorEstandar consulta(kTituloCese, QStringLiteral("Imprimir"), false, true);
    // The old query is dropped before counting; a zero count returns early, leaving no Q2275
    // query.
    if (!consulta.paso([&] {
            if (bd.existeConsulta(q)) bd.borrarConsulta(q);
            const QString cuitSql = BaseDatos::literal(cuit.columna());
            hay = bd.escalar(QStringLiteral("SELECT count(*) ") + kUnion.arg(cuitSql, QString())).toInt() > 0;
            if (!hay) return;
            // The cease date shown comes from the argument, not from InicioActiv. The PDF join is
            // a left join, so rows show even without a stored PDF417.
            bd.crearConsulta(q, QStringLiteral("SELECT c.nCuit, c.cRazSoc, c.cNomCalle, c.cBarrioDom, c.nNroDom, c.cPisoDom, c.cDeptoDom, "
                                               "c.cEstPostal, c.cTel, c.nCodLoc, l.cNomLoc, l.nCodPost, l.cNomProv, i.cNomCalleR, "
                                               "i.cBarrioDomR, i.nNroDomR, i.cPisoDomR, i.cDeptoDomR, i.cEstPostalR, i.cTelR, i.nCodLocR, "
                                               "lr.cNomLoc AS cNomLocR, lr.nCodPost AS nCodPostR, lr.cNomProv AS cNomProvR, d.nCodRubro, "
                                               "r.cNomExtend, 'No' AS LDelRVX2000, %1 AS fCese, p.PDFCode ")
                                    .arg(BaseDatos::literal(cese.isValid() ? cese.toString(QStringLiteral("dd/MM/yyyy")) : QString())) +
                                    kUnion.arg(cuitSql, QStringLiteral("LEFT JOIN PDF p ON p.nCuit = c.nCuit ")) +
                                    QStringLiteral(" ORDER BY d.nRubro, d.rowid"));
        }))
        return false;
    if (!hay) {
        cursorNormal();
        mostrarMensaje(QStringLiteral("No puede imprimirse el formulario, dado que el contribuyente no tiene informadas actividades. "));
        return false;
    }
    QString motivo;
    // datosPDF2275 checks the rows again, so more than ten activities or a value too long also
    // stops printing here. Of these failures, only a street code that does not fit is reported.
    const auto datos = datosPDF2275(bd, cuit, cese, &motivo);
    if (!datos) {
        avisarSiCalleNoCabe(motivo, kTituloCese);  // sin fila, o con otro motivo, no se dice nada más
        return false;
    }
    // If saving the PDF417 fails, nothing is printed.
    if (!guardarPDF417(bd, cuit.digitos(), *datos, kTituloCese)) return false;
    TrabajoInforme trabajo;
    trabajo.plantilla = QStringLiteral("crppsi2104.rpt");
    trabajo.consulta = q;
    // Success means the copy reported no error; the error is passed out whenever a pointer is
    // given.
    const ErrorInforme e = salida.copia(bd, trabajo, {kTituloCese, QStringLiteral("2275"), cuit.conGuiones(), QString()});
    if (error) *error = e;
    return !e.hay();
}

}  // namespace rvx::inscripcion
