/*
 * Handles form 2268, the change of business name and addresses. It reads the 8264Con row of a
 * C.U.I.T., preferring the direct-contributor row, and its InicioActiv row, checks the typed
 * fields, and compares typed values with stored ones to get a three-character change code.
 * grabarCambio works out that code before it writes 8264Con and InicioActiv, then builds the
 * Cambio query from it. imprimirCambio builds the 228-character PDF417 text from the stored rows
 * and saves it. It asks for confirmation when the Cambio query holds "000", then sends one copy of
 * report crppsi2103.rpt to the output.
 */
#include "registration/cambiodomicilio.h"

#include "common/codigos.h"
#include "common/errores.h"
#include "common/impresion.h"
#include "core/basedatos.h"
#include "core/cursor.h"
#include "registration/formularios.h"

namespace rvx::inscripcion {

const QString kTituloCambio = QStringLiteral("Cambio Razón Social y/o Domicilio");

namespace {

using domicilio::Domicilio;
using domicilio::enteroGuardado;

// Null database values are read as an empty string.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Un domicilio como se guarda: calle, estafeta y teléfono vacíos como texto vacío; barrio, piso y
// departamento vacíos como un blanco (el barrio de una fila nueva de InicioActiv, vacío).
QVariantList valoresGuardados(const Domicilio& d, bool filaNueva = false) {
    // A street name, postal station or phone that is empty or only whitespace is written as an
    // empty, non-null string; text that is not blank is kept as typed, untrimmed.
    const auto vacio = [](const QString& s) { return s.trimmed().isEmpty() ? QString(QLatin1String("")) : s; };
    // The eight values follow the column order cNomCalle, cBarrioDom, nNroDom, cPisoDom,
    // cDeptoDom, cEstPostal, cTel, nCodLoc. That order is used by the SELECT in codigoCambio and
    // by the UPDATEs and the INSERT in grabarCambio, so reordering here shifts every column.
    // Number and locality go as doubles, which makes igual compare them as integers.
    return {vacio(d.nombreCalle),
            filaNueva && d.barrio.trimmed().isEmpty() ? QString(QLatin1String("")) : domicilio::unBlancoSiVacio(d.barrio),
            double(d.numero),
            domicilio::unBlancoSiVacio(d.piso),
            domicilio::unBlancoSiVacio(d.depto),
            vacio(d.estacionPostal),
            vacio(d.telefono),
            double(d.codigoLocalidad)};
}

// When either side is a double, both sides are compared as the integers enteroGuardado gives;
// otherwise the two texts must match exactly, case and spaces included.
bool igual(const QVariant& guardado, const QVariant& escrito) {
    if (guardado.typeId() == QMetaType::Double || escrito.typeId() == QMetaType::Double)
        return enteroGuardado(guardado) == enteroGuardado(escrito);
    return guardado.toString() == escrito.toString();
}

// Subquery giving one rowid among the C.U.I.T.'s 8264Con rows. The boolean cTipoCont = 'D' sorts
// true first under DESC, so a direct-contributor row wins; without one, some other row of that
// C.U.I.T. is taken. Each caller binds its single placeholder to the C.U.I.T.
const QString kSelectCon = QStringLiteral("(SELECT rowid FROM [8264Con] WHERE nCuit = ? ORDER BY cTipoCont = 'D' DESC LIMIT 1)");

}  // namespace

// Returns nothing only when the C.U.I.T. has no 8264Con row. The legal address comes from the row
// kSelectCon chooses. The real address comes from the first InicioActiv row and stays empty when
// there is none.
std::optional<CambioLeido> leerCambio(BaseDatos& bd, Cuit cuit) {
    const auto con = bd.filas(QStringLiteral("SELECT nCodCalle, cNomCalle, nNroDom, cBarrioDom, cPisoDom, cDeptoDom, cEstPostal, cTel, "
                                             "nCodLoc, cRazSoc, cTipoCont FROM [8264Con] WHERE rowid = %1").arg(kSelectCon),
                              {cuit.columna()});
    if (con.isEmpty()) return std::nullopt;
    CambioLeido r;
    r.razonSocial = texto(con.first().value(9));
    // Columns 9 and 10 are cRazSoc and cTipoCont. The direct name is filled only when the chosen
    // row is of type D, which with kSelectCon means the C.U.I.T. has such a row.
    if (con.first().value(10).toString() == QLatin1String("D")) r.razonSocialDirecto = r.razonSocial;
    r.legal = domicilioGuardado(bd, con.first());
    const auto real = bd.filas(QStringLiteral("SELECT nCodCalleR, cNomCalleR, nNroDomR, cBarrioDomR, cPisoDomR, cDeptoDomR, cEstPostalR, "
                                              "cTelR, nCodLocR FROM InicioActiv WHERE nCuit = ?"),
                               {cuit.columna()});
    if (!real.isEmpty()) r.real = domicilioGuardado(bd, real.first());
    return r;
}

// Checks the name first, then the legal address (index 0) and the real one (index 1). For each
// address it checks the street, that a locality was typed, and that the locality is nonzero. The
// first failure is returned, so a blank real street is reported only once the legal address
// passes. A missing street carries no icon and the program's title; every other failure carries
// the critical icon and kTituloCambio.
std::optional<FallaCambio> validarCambio(const QString& nombre, const DomicilioEscrito& legal, const DomicilioEscrito& real) {
    if (nombre.trimmed().isEmpty())
        return FallaCambio{QStringLiteral("Ingrese Razón Social o Nombre."), Icono::Critico, kTituloCambio, CampoCambio::Nombre, 0};
    const DomicilioEscrito* domicilios[] = {&legal, &real};
    for (int i = 0; i < 2; ++i) {
        const DomicilioEscrito& d = *domicilios[i];
        if (d.datos.nombreCalle.trimmed().isEmpty())
            return FallaCambio{QStringLiteral("Ingrese un nombre de calle"), Icono::Ninguno, QString(), CampoCambio::Calle, i};
        if (!d.localidadEscrita)
            return FallaCambio{QStringLiteral("Ingrese un código de localidad. "), Icono::Critico, kTituloCambio, CampoCambio::Localidad, i};
        if (d.datos.codigoLocalidad == 0)
            return FallaCambio{QStringLiteral("El código de localidad no puede ser 0"), Icono::Critico, kTituloCambio, CampoCambio::Localidad, i};
    }
    return std::nullopt;
}

// Each position of the code marks one part. Position 0 becomes '1' when the name differs, position
// 1 becomes '2' when the legal address differs, and position 2 is '3' unless an InicioActiv row
// matches the real address. For example, a new name with unchanged addresses gives "100". A new
// legal address for a C.U.I.T. with no InicioActiv row gives "023".
QString codigoCambio(BaseDatos& bd, Cuit cuit, const QString& nombre, const Domicilio& legal, const Domicilio& real) {
    QString codigo = QStringLiteral("000");
    const auto con = bd.filas(QStringLiteral("SELECT cNomCalle, cBarrioDom, nNroDom, cPisoDom, cDeptoDom, cEstPostal, cTel, nCodLoc, cRazSoc "
                                             "FROM [8264Con] WHERE rowid = %1").arg(kSelectCon),
                              {cuit.columna()});
    // Without an 8264Con row the first two positions stay '0'.
    if (!con.isEmpty()) {
        const QVariantList& f = con.first();
        // A stored null name counts as empty.
        if (texto(f.value(8)) != nombre) codigo[0] = QLatin1Char('1');
        const QVariantList escrito = valoresGuardados(legal);
        // Indexes 0 to 7 line up with valoresGuardados, and index 8 is cRazSoc, which the loop
        // never reaches. Stored nulls are skipped, so a column never filled does not count as
        // changed.
        for (int i = 0; i < escrito.size(); ++i)
            if (!f.value(i).isNull() && !igual(f.value(i), escrito[i])) codigo[1] = QLatin1Char('2');
    }
    // The real address starts as changed and is cleared only if some InicioActiv row of the
    // C.U.I.T. matches all eight values. Unlike the legal check, a null column here counts as a
    // difference, and having no row at all leaves '3'.
    codigo[2] = QLatin1Char('3');
    const QVariantList escrito = valoresGuardados(real);
    for (const auto& f : bd.filas(QStringLiteral("SELECT cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, cDeptoDomR, cEstPostalR, cTelR, "
                                                 "nCodLocR FROM InicioActiv WHERE nCuit = ?"),
                                  {cuit.columna()})) {
        bool todos = true;
        for (int i = 0; i < escrito.size(); ++i)
            if (f.value(i).isNull() || !igual(f.value(i), escrito[i])) todos = false;
        if (todos) codigo[2] = QLatin1Char('0');
    }
    return codigo;
}

// Returns the code computed before the writes, so it describes what the save changed; nothing
// means the transaction did not complete.
std::optional<QString> grabarCambio(BaseDatos& bd, Cuit cuit, const QString& nombreAnterior, const QString& nombre,
                                    const Domicilio& legal, const Domicilio& real) {
    const CursorEspera espera;
    const double n = cuit.columna();
    QString codigo;
    // This step has to come before the two writes: codigoCambio reads the stored rows, and after
    // the updates it would see the new values. It also drops any earlier Cambio query so the last
    // step can create it again.
    auto calcular = [&] {
        if (bd.existeConsulta(QStringLiteral("Cambio"))) bd.borrarConsulta(QStringLiteral("Cambio"));
        codigo = codigoCambio(bd, cuit, nombre, legal, real);
    };
    auto contribuyente = [&] {
        QVariantList v{nombre.left(30), double(legal.codigoCalle)};
        v << valoresGuardados(legal) << n;
        // Index 2 is the street name (after cRazSoc and nCodCalle), cut to 22 characters; the name
        // itself is cut to 30.
        v[2] = v[2].toString().left(22);
        bd.ejecutar(QStringLiteral("UPDATE [8264Con] SET cRazSoc = ?, nCodCalle = ?, cNomCalle = ?, CBarrioDom = ?, nNroDom = ?, "
                                   "CPisoDom = ?, CDeptoDom = ?, CEstPostal = ?, CTel = ?, NCodLoc = ? WHERE nCuit = ?"),
                    v);
    };
    // With no InicioActiv row, a new row is inserted holding only the real address and the
    // C.U.I.T. In that case filaNueva stores an empty barrio as an empty string.
    auto domicilioReal = [&] {
        const bool hay = bd.escalar(QStringLiteral("SELECT count(*) FROM InicioActiv WHERE nCuit = ?"), {n}).toInt() > 0;
        QVariantList v{double(real.codigoCalle)};
        v << valoresGuardados(real, !hay) << n;
        // Index 1 is the real street name, after nCodCalleR, cut to 22 characters.
        v[1] = v[1].toString().left(22);
        if (hay)
            bd.ejecutar(QStringLiteral("UPDATE InicioActiv SET nCodCalleR = ?, cNomCalleR = ?, CBarrioDomR = ?, nNroDomR = ?, CPisoDomR = ?, "
                                       "CDeptoDomR = ?, CEstPostalR = ?, CTelR = ?, nCodLocR = ? WHERE nCuit = ?"),
                        v);
        else
            bd.ejecutar(QStringLiteral("INSERT INTO InicioActiv (nCodCalleR, cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, cDeptoDomR, "
                                       "cEstPostalR, cTelR, nCodLocR, nCuit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        v);
    };
    // Builds the Cambio query that the report reads. The inner joins need an InicioActiv row and
    // both localities in 8264Loca. The PDF join is a left join, so PDFCode may be null.
    auto consulta = [&] {
        const QString c = BaseDatos::literal(n);
        // Las marcas de las partes que cambiaron, para las casillas del formulario.
        const auto marca = [&](int i) { return BaseDatos::literal(codigo[i] == QLatin1Char('0') ? QString() : QStringLiteral("X")); };
        // The multi-argument arg fills %1 to %7 by number: code, new name, old name, the C.U.I.T.
        // literal in %4, then the three marks. The values are embedded as literals rather than
        // bound.
        bd.crearConsulta(
            QStringLiteral("Cambio"),
            QStringLiteral("SELECT c.nCuit AS NCuit, %1 AS TipoCambio, %2 AS NuevoNombre, %3 AS NombreViejo, %5 AS MarcaNombre, "
                           "%6 AS MarcaLegal, %7 AS MarcaReal, c.cNomCalle, "
                           "c.cBarrioDom AS CBarrioDom, c.nNroDom, c.cPisoDom, c.cDeptoDom, c.cEstPostal, c.cTel, l.cNomLoc, l.nCodPost, "
                           "l.cNomProv, i.cNomCalleR AS CNomCalleR, i.cBarrioDomR, i.nNroDomR, i.cPisoDomR, i.cDeptoDomR, i.cEstPostalR, "
                           "i.cTelR, lr.cNomLoc AS cNomLocR, lr.nCodPost AS nCodPostR, lr.cNomProv AS cNomProvR, p.PDFCode "
                           "FROM [8264Con] c INNER JOIN InicioActiv i ON i.nCuit = c.nCuit "
                           "INNER JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc INNER JOIN [8264Loca] lr ON lr.nCodLoc = i.nCodLocR "
                           "LEFT JOIN PDF p ON p.nCuit = c.nCuit "
                           "WHERE c.rowid = (SELECT rowid FROM [8264Con] WHERE nCuit = %4 ORDER BY cTipoCont = 'D' DESC LIMIT 1)")
                .arg(BaseDatos::literal(codigo), BaseDatos::literal(nombre), BaseDatos::literal(nombreAnterior), c,
                     marca(0), marca(1), marca(2)));
    };
    ManejadorEstandar m(kTituloCambio, QString());
    // The steps are listed in the order they depend on: the code first, then 8264Con and
    // InicioActiv, then the query built from the code.
    if (!m.enTransaccion(bd, QStringLiteral("Actualizar"),
                         {{QStringLiteral("Actualizar"), calcular},
                          {QStringLiteral("Grabar8264Con"), contribuyente},
                          {QStringLiteral("GrabarInicioActiv"), domicilioReal},
                          {QStringLiteral("Cambio"), consulta}}))
        return std::nullopt;
    return codigo;
}

std::optional<QString> datosPDF2268(BaseDatos& bd, Cuit cuit, const QString& nombreAnterior, const QString& nombre, QString* motivo) {
    // The inner joins need an InicioActiv row and both locality codes in 8264Loca; otherwise
    // nothing is returned and motivo is left untouched. Columns 0 to 8 are the legal address and 9
    // to 17 the real one, each with barrio before the house number.
    const auto f = bd.filas(QStringLiteral("SELECT c.nCodCalle, c.cNomCalle, c.cBarrioDom, c.nNroDom, c.cPisoDom, c.cDeptoDom, c.cEstPostal, "
                                           "c.cTel, c.nCodLoc, i.nCodCalleR, i.cNomCalleR, i.cBarrioDomR, i.nNroDomR, i.cPisoDomR, "
                                           "i.cDeptoDomR, i.cEstPostalR, i.cTelR, i.nCodLocR "
                                           "FROM InicioActiv i INNER JOIN [8264Con] c ON c.nCuit = i.nCuit "
                                           "INNER JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc INNER JOIN [8264Loca] lr ON lr.nCodLoc = i.nCodLocR "
                                           "WHERE c.rowid = %1").arg(kSelectCon),
                            {cuit.columna()});
    if (f.isEmpty()) return std::nullopt;
    const QVariantList& v = f.first();
    // Columns 0 and 9 are the street codes, which have four digits of room. A larger code stops
    // here with the calleNoCabe text, which is the one failure imprimirCambio reports.
    for (int col : {0, 9}) {
        if (const qint64 calle = enteroGuardado(v.value(col)); calle > 9999) {
            if (motivo) *motivo = calleNoCabe(calle);
            return std::nullopt;
        }
    }
    // The lengths add up to 228: 3 for "103", 11 for the C.U.I.T., 30 for each name and 77 for
    // each address (4 + 22 + 15 + 5 + 2 + 3 + 6 + 15 + 5).
    RenglonPDF r;
    r.literal(QStringLiteral("103"));
    r.numero(double(cuit.numero()), 11);
    r.texto(nombreAnterior, 30, true);
    r.texto(nombre, 30, true);
    const int anchos[] = {4, 22, 15, 5, 2, 3, 6, 15, 5};
    for (int base : {0, 9}) {
        for (int k = 0; k < 9; ++k) {
            // Offsets 0, 3 and 8 of each address are street code, house number and locality,
            // written as numbers; the rest are text.
            if (k == 0 || k == 3 || k == 8) r.numero(v.value(base + k), anchos[k]);
            else r.texto(v.value(base + k), anchos[k], true);
        }
    }
    // Any value that did not fit its width fails the whole text, with the reason from RenglonPDF.
    if (r.fallo()) {
        if (motivo) *motivo = r.motivo();
        return std::nullopt;
    }
    return r.texto();
}

bool imprimirCambio(BaseDatos& bd, Cuit cuit, const QString& nombreAnterior, const QString& nombre, SalidaCopias& salida,
                    ErrorInforme* error) {
    const CursorEspera espera;
    QString motivo;
    const auto datos = datosPDF2268(bd, cuit, nombreAnterior, nombre, &motivo);
    if (!datos) {
        avisarSiCalleNoCabe(motivo, kTituloCambio);  // sin fila, o con otro motivo, no se dice nada más
        return false;
    }
    // The PDF417 text is saved before the question below, so answering No still leaves it stored.
    if (!guardarPDF417(bd, cuit.digitos(), *datos, kTituloCambio)) return false;
    // Without a Cambio query the question is skipped.
    if (bd.existeConsulta(QStringLiteral("Cambio"))) {
        const auto tipo = bd.filas(QStringLiteral("SELECT TipoCambio FROM Cambio"));
        if (!tipo.isEmpty() && tipo.first().value(0).toString() == QLatin1String("000")) {
            cursorNormal();
            // The cursor is restored before the question; any answer but Yes stops without
            // printing.
            if (mostrarMensaje(QStringLiteral("No hubo Cambios.¿Continua? "), Icono::Ninguno, Botones::SiNo) != Si) return false;
        }
    }
    TrabajoInforme trabajo;
    trabajo.plantilla = QStringLiteral("crppsi2103.rpt");
    trabajo.consulta = QStringLiteral("Cambio");
    // The copy's error is passed out whenever a pointer is given, and success means it reports no
    // error.
    const ErrorInforme e = salida.copia(bd, trabajo, {kTituloCambio, QStringLiteral("2268"), cuit.conGuiones(), QString()});
    if (error) *error = e;
    return !e.hay();
}

}  // namespace rvx::inscripcion
