/*
 * Reads, checks, saves and prints the 2263 start-of-activities form of a direct contributor.
 * leerInicio gathers the InicioActiv row, taxes, activities and partners into InicioActividades.
 * validarInicio returns the first blocking fault alone, or the list of date faults. grabarInicio
 * replaces the rows of four tables through delete-then-insert steps. imprimirInicio builds the
 * PDF417 text with datosPDF2263, stores its image, then creates the Q2263a query and the report
 * formulas before sending one copy.
 */
#include "registration/inicioactividades.h"

#include <cmath>

#include "common/codigos.h"
#include "common/errores.h"
#include "common/impresion.h"
#include "core/basedatos.h"
#include "core/cursor.h"
#include "registration/formularios.h"

namespace rvx::inscripcion {

const QString kTituloInicio = QStringLiteral("Iniciación de Actividades");

namespace {

using domicilio::enteroGuardado;

// Null becomes an empty QString rather than the text of a null variant.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// Only the first ten characters are parsed as an ISO date, so a stored value with a time part
// still reads; null gives an invalid QDate.
QDate fecha(const QVariant& v) { return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate); }
// Keeps a stored null apart from zero for the optional document, account and registration numbers.
std::optional<qint64> opcional(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return enteroGuardado(v);
}
// Invalid dates and empty optionals are written as NULL; numbers go in as double to match the
// numeric columns.
QVariant fechaAGuardar(const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }
QVariant opcionalAGuardar(const std::optional<qint64>& n) { return n ? QVariant(double(*n)) : QVariant(); }

// Lists 27 columns. leerInicio reads them by position and grabarInicio binds 27 placeholders in
// the same order, so both depend on this exact sequence.
const QString kColumnas = QStringLiteral(
    "nCuit, fInicioAct, nCodCalleR, cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, cDeptoDomR, cEstPostalR, cTelR, "
    "nCodLocR, nForJuridica, nQLocales, fContSocial, nAnoDura, cCierreEjer, fInscRegCom, cInscRegCom, nLocaRegCom, "
    "nQEmpl, LContab, cLugConta, nTipoDocum, nDocum, nCtaCte, nTipoIva, nInscripcion");

}  // namespace

// ------------------------------------------------------------------ lectura

std::optional<InicioLeido> leerInicio(BaseDatos& bd, Cuit cuit) {
    // Only a direct contributor (cTipoCont 'D') yields a result. Otherwise nothing is returned,
    // which callers treat as "contributor not found".
    const auto con = bd.filas(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE nCuit = ? AND cTipoCont = 'D'"), {cuit.columna()});
    if (con.isEmpty()) return std::nullopt;
    InicioLeido r;
    r.razonSocial = texto(con.first().value(0));
    InicioActividades& d = r.datos;
    d.cuit = cuit;
    const auto filas = bd.filas(QStringLiteral("SELECT %1 FROM InicioActiv WHERE nCuit = ?").arg(kColumnas), {cuit.columna()});
    // Without an InicioActiv row the form keeps its defaults and hayFila stays false. Taxes,
    // activities and partners are still read below.
    if (!filas.isEmpty()) {
        r.hayFila = true;
        const auto& f = filas.first();
        d.inicio = fecha(f.value(1));
        d.real.codigoCalle = enteroGuardado(f.value(2));
        d.real.nombreCalle = texto(f.value(3));
        d.real.barrio = texto(f.value(4));
        d.real.numero = enteroGuardado(f.value(5));
        d.real.piso = texto(f.value(6));
        d.real.depto = texto(f.value(7));
        d.real.estacionPostal = texto(f.value(8));
        d.real.telefono = texto(f.value(9));
        d.real.codigoLocalidad = enteroGuardado(f.value(10));
        // Legal form, document type and VAT regime are read as at least 1, so a null or zero
        // stored value selects the first list entry.
        d.formaJuridica = std::max<int>(1, int(enteroGuardado(f.value(11))));
        d.locales = enteroGuardado(f.value(12));
        d.contrato = fecha(f.value(13));
        d.duracion = enteroGuardado(f.value(14));
        // The closing date is kept in its stored day × 100 + month form, such as 3112.
        d.cierreEjercicio = int(enteroGuardado(f.value(15)));
        d.inscripcionRegistro = fecha(f.value(16));
        d.numeroRegistro = texto(f.value(17));
        d.localidadRegistro = enteroGuardado(f.value(18));
        d.empleados = enteroGuardado(f.value(19));
        d.contabilidad = enteroGuardado(f.value(20)) != 0;
        d.lugarContabilidad = texto(f.value(21));
        d.tipoDocumento = std::max<int>(1, int(enteroGuardado(f.value(22))));
        d.documento = opcional(f.value(23));
        d.cuentaCorriente = opcional(f.value(24));
        d.tipoIva = std::max<int>(1, int(enteroGuardado(f.value(25))));
        d.inscripcion = opcional(f.value(26));
    }
    for (const auto& f : bd.filas(QStringLiteral("SELECT nImpuesto FROM ContribImpuesto WHERE nCuit = ? ORDER BY nImpuesto"),
                                  {cuit.columna()}))
        d.impuestos.append(int(enteroGuardado(f.value(0))));
    d.actividades = padron::leerActividades(bd, cuit);
    for (const auto& f : bd.filas(QStringLiteral("SELECT nSocio, cAyNSoc, nCuitSoc, cFuncSoc, cDomiSoc FROM ContSocio "
                                                 "WHERE nCuit = ? ORDER BY nSocio"),
                                  {cuit.columna()})) {
        const qint64 n = enteroGuardado(f.value(0));
        // Partner numbers outside 1 to kSocios are skipped. Each valid one fills slot n - 1, so
        // missing numbers leave empty slots between filled ones.
        if (n < 1 || n > kSocios) continue;
        d.socios[std::size_t(n - 1)] = {texto(f.value(1)), enteroGuardado(f.value(2)), texto(f.value(3)), texto(f.value(4))};
    }
    return r;
}

// ------------------------------------------------------------------ controles

QList<FallaInicio> validarInicio(const InicioActividades& d) {
    // Checks run in a fixed order, and each blocking one returns alone. Only the contract and
    // registry date checks can be reported together.
    const QString error = QStringLiteral("Error");
    const auto F = [&](const QString& t, PestanaInicio p, CampoInicio c) { return FallaInicio{t, Icono::Critico, error, p, c, 0}; };
    using P = PestanaInicio;
    using C = CampoInicio;
    if (d.cuit.vacio()) return {F(QStringLiteral("Contribuyente no seleccionado."), P::Ninguna, C::Cuit)};
    if (!d.inicio.isValid()) return {F(QStringLiteral("Falta fecha de inicio de actividades."), P::Ninguna, C::Inicio)};
    // These two faults carry no icon and no title, unlike those built with F.
    if (d.real.nombreCalle.trimmed().isEmpty())
        return {FallaInicio{QStringLiteral("Falta nombre de la calle."), Icono::Ninguno, QString(), P::Domicilio, C::NombreCalle, 0}};
    if (d.actividades.isEmpty())
        return {FallaInicio{QStringLiteral("Falta ingresar alguna actividad."), Icono::Ninguno, QString(), P::Actividades,
                            C::PrimeraActividad, 0}};
    if (d.real.codigoLocalidad <= 0) return {F(QStringLiteral("Falta Código de la Localidad."), P::Domicilio, C::Localidad)};
    if (d.locales <= 0) return {F(QStringLiteral("Falta cantidad de locales."), P::FormaJuridica, C::Locales)};
    if (d.contabilidad && d.lugarContabilidad.trimmed().isEmpty())
        return {F(QStringLiteral("Falta lugar donde lleva la contabilidad."), P::Actividades, C::LugarContabilidad)};
    if (d.impuestos.isEmpty()) return {F(QStringLiteral("Impuesto(s) no seleccionado(s)."), P::FormaJuridica, C::Impuestos)};
    // The employee count is required only when the tax kImpuestoEmpleados is among the selected
    // ones.
    if (d.impuestos.contains(kImpuestoEmpleados) && d.empleados <= 0)
        return {F(QStringLiteral("Cantidad de empleados debe ser mayor que cero."), P::FormaJuridica, C::Empleados)};
    if (d.formaJuridica == kUnipersonal && !d.documento)
        return {F(QStringLiteral("Falta número de documento."), P::Ninguna, C::Documento)};

    QList<FallaInicio> fallas;
    // A contract date later than the start date is a fault; an equal date passes, and an invalid
    // (empty) date is not checked.
    if (d.contrato.isValid() && d.contrato > d.inicio)
        fallas.append(F(QStringLiteral("Fecha de contrato social debe ser anterior\na la fecha de inicio de actividad."),
                        P::FormaJuridica, C::Contrato));
    // The registry checks are chained: a late date hides a missing number, and a missing number
    // hides a missing locality.
    if (d.inscripcionRegistro.isValid()) {
        if (d.inscripcionRegistro > d.inicio)
            fallas.append(F(QStringLiteral("Fecha de Inscripción en el Registro Público debe ser anterior\na la fecha de inicio de actividad."),
                            P::FormaJuridica, C::InscripcionRegistro));
        else if (d.numeroRegistro.trimmed().isEmpty())
            fallas.append(F(QStringLiteral("Falta Número de Inscripción en el Registro Público."), P::FormaJuridica, C::NumeroRegistro));
        else if (d.localidadRegistro <= 0)
            fallas.append(F(QStringLiteral("Falta localidad del Registro Público."), P::FormaJuridica, C::LocalidadRegistro));
    }
    // Partners are checked only when no date fault was found. The first partner that is partly
    // filled is reported with its index in socio.
    if (!fallas.isEmpty()) return fallas;
    for (int i = 0; i < kSocios; ++i) {
        const Socio& s = d.socios[std::size_t(i)];
        if (!s.vacio() && !s.completo()) {
            FallaInicio f = F(QStringLiteral("Socio con datos incompletos."), P::Socios, C::Socio);
            f.socio = i;
            return {f};
        }
    }
    return {};
}

// ------------------------------------------------------------------ grabación

bool grabarInicio(BaseDatos& bd, const InicioActividades& d) {
    const CursorEspera espera;
    const double cuit = d.cuit.columna();
    auto inicio = [&] {
        // Deleting before inserting replaces the row, so saving works the same whether a row
        // existed or not.
        bd.ejecutar(QStringLiteral("DELETE FROM InicioActiv WHERE nCuit = ?"), {cuit});
        // Texts are cut to the column widths (street 22, barrio 15, floor 2, flat 3, postal 6,
        // phone 15), the same widths the PDF417 address uses. A closing value of 0 is stored as
        // NULL.
        const QVariantList v{cuit,
                             fechaAGuardar(d.inicio),
                             double(d.real.codigoCalle),
                             d.real.nombreCalle.left(22),
                             d.real.barrio.left(15),
                             double(d.real.numero),
                             d.real.piso.left(2),
                             d.real.depto.left(3),
                             d.real.estacionPostal.trimmed().left(6),
                             d.real.telefono.left(15),
                             double(d.real.codigoLocalidad),
                             double(d.formaJuridica),
                             double(d.locales),
                             fechaAGuardar(d.contrato),
                             double(d.duracion),
                             d.cierreEjercicio > 0 ? QVariant(double(d.cierreEjercicio)) : QVariant(),
                             fechaAGuardar(d.inscripcionRegistro),
                             d.numeroRegistro.left(15),
                             double(d.localidadRegistro),
                             double(d.empleados),
                             d.contabilidad ? 1 : 0,
                             d.lugarContabilidad.left(25),
                             double(d.tipoDocumento),
                             opcionalAGuardar(d.documento),
                             opcionalAGuardar(d.cuentaCorriente),
                             double(d.tipoIva),
                             opcionalAGuardar(d.inscripcion)};
        bd.ejecutar(QStringLiteral("INSERT INTO InicioActiv (%1) VALUES (%2)").arg(kColumnas, QStringList(27, QStringLiteral("?")).join(QStringLiteral(", "))), v);
    };
    auto actividades = [&] {
        bd.ejecutar(QStringLiteral("DELETE FROM [8264Det] WHERE nCuit = ?"), {cuit});
        // nRubro is rewritten as 1, 2, 3… in list order; datosPDF2263 and the query order
        // activities by it.
        int orden = 0;
        for (const padron::Actividad& a : d.actividades)
            bd.ejecutar(QStringLiteral("INSERT INTO [8264Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, ?, ?, ?)"),
                        {cuit, ++orden, double(a.codigo), Redondear(a.alicuota)});
    };
    auto socios = [&] {
        bd.ejecutar(QStringLiteral("DELETE FROM ContSocio WHERE nCuit = ?"), {cuit});
        for (int i = 0; i < kSocios; ++i) {
            const Socio& s = d.socios[std::size_t(i)];
            // A partner without a name is not stored, and each stored partner keeps its slot
            // number i + 1, so leerInicio puts it back in the same slot. A partner C.U.I.T. of 0
            // becomes NULL.
            if (s.nombre.isEmpty()) continue;
            bd.ejecutar(QStringLiteral("INSERT INTO ContSocio (nCuit, nSocio, cAyNSoc, nCuitSoc, cFuncSoc, cDomiSoc) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {cuit, i + 1, s.nombre.left(30), s.cuit ? QVariant(double(s.cuit)) : QVariant(), s.funcion.left(15),
                         s.domicilio.left(35)});
        }
    };
    auto impuestos = [&] {
        bd.ejecutar(QStringLiteral("DELETE FROM ContribImpuesto WHERE nCuit = ?"), {cuit});
        for (int n : d.impuestos)
            bd.ejecutar(QStringLiteral("INSERT INTO ContribImpuesto (nCuit, nImpuesto) VALUES (?, ?)"), {cuit, double(n)});
    };
    // Hands the four steps, in this order and each with its own label, to the handler's
    // enTransaccion under "Actualizar". The result is whatever that call returns.
    ManejadorEstandar m(kTituloInicio, QString());
    return m.enTransaccion(bd, QStringLiteral("Actualizar"),
                           {{QStringLiteral("GrabarInicioActiv"), inicio},
                            {QStringLiteral("Grabar8264Det"), actividades},
                            {QStringLiteral("GrabarContSocio"), socios},
                            {QStringLiteral("GrabarContribImpuesto"), impuestos}});
}

// ------------------------------------------------------------------ PDF417

std::optional<QString> datosPDF2263(BaseDatos& bd, Cuit cuit, QString* motivo) {
    // Each failure writes its reason to motivo when one was passed, then returns nothing.
    const auto falla = [motivo](const QString& m) -> std::optional<QString> {
        if (motivo) *motivo = m;
        return std::nullopt;
    };
    // Yields one row per activity. The inner joins give no rows when the contributor's locality is
    // missing from 8264Loca, when an activity's rubro is missing from 8264Rub, or when there are
    // no activities; DISTINCT drops exact duplicate rows.
    const auto filas = bd.filas(
        QStringLiteral("SELECT DISTINCT i.nCuit, i.fInicioAct, c.cRazSoc, i.nTipoDocum, i.nDocum, i.nTipoIva, i.nCtaCte, "
                       "c.nCodCalle, c.cNomCalle, c.cBarrioDom, c.nNroDom, c.cPisoDom, c.cDeptoDom, c.cEstPostal, c.cTel, c.nCodLoc, "
                       "i.nCodCalleR, i.cNomCalleR, i.cBarrioDomR, i.nNroDomR, i.cPisoDomR, i.cDeptoDomR, i.cEstPostalR, i.cTelR, i.nCodLocR, "
                       "i.nForJuridica, i.nQLocales, i.fContSocial, i.nAnoDura, i.cCierreEjer, i.fInscRegCom, i.cInscRegCom, "
                       "i.nLocaRegCom, i.nQEmpl, i.LContab, i.cLugConta, i.nInscripcion, d.nCodRubro, d.nAlicuota, d.nRubro "
                       "FROM InicioActiv i INNER JOIN [8264Con] c ON c.nCuit = i.nCuit "
                       "INNER JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc "
                       "INNER JOIN [8264Det] d ON d.nCuit = i.nCuit "
                       "INNER JOIN [8264Rub] r ON r.nCodRubro = d.nCodRubro "
                       "WHERE i.nCuit = ? AND c.cTipoCont = 'D' ORDER BY d.nRubro"),
        {cuit.columna()});
    if (filas.isEmpty()) return falla(QStringLiteral("El contribuyente no tiene actividades guardadas."));
    // More than kFilasActividad activity rows fail, because the text has a fixed number of
    // activity slots.
    if (filas.size() > padron::kFilasActividad) return falla(QStringLiteral("El contribuyente tiene más de diez actividades."));
    const auto impuestos = bd.filas(QStringLiteral("SELECT nImpuesto FROM ContribImpuesto WHERE nCuit = ? ORDER BY rowid"), {cuit.columna()});
    if (impuestos.isEmpty()) return falla(QStringLiteral("El contribuyente no tiene impuestos guardados."));
    if (impuestos.size() > 10) return falla(QStringLiteral("El contribuyente tiene más de diez impuestos."));
    // Both street codes, the fiscal one in column 7 and the real one in column 16, are checked
    // before building. For example, 12345 fails here with the calleNoCabe text that imprimirInicio
    // recognises, instead of becoming four zeros through RenglonPDF.
    for (int col : {7, 16}) {
        if (const qint64 calle = enteroGuardado(filas.first().value(col)); calle > 9999) return falla(calleNoCabe(calle));
    }

    const QVariantList& f = filas.first();
    RenglonPDF r;
    r.literal(QStringLiteral("101"));
    r.numero(f.value(0), 11);
    r.fecha(f.value(1));
    r.texto(f.value(2), 30);
    r.numero(f.value(3), 1);
    r.numero(f.value(4), 8, QStringLiteral("documento"));
    r.numero(f.value(5), 1);
    r.numero(f.value(6), 7, QStringLiteral("cuenta corriente"));
    // Uses the same 77-character address layout as RenglonPDF::domicilio, written first for the
    // fiscal address and then for the real one, with long texts cut.
    const int anchos[] = {4, 22, 15, 5, 2, 3, 6, 15, 5};
    for (int base : {7, 16}) {
        for (int k = 0; k < 9; ++k) {
            const QVariant& v = f.value(base + k);
            if (k == 0 || k == 3 || k == 8) r.numero(v, anchos[k]);
            else r.texto(v, anchos[k]);
        }
    }
    r.numero(f.value(25), 2);
    r.numero(f.value(26), 3, QStringLiteral("locales"));
    r.fecha(f.value(27));
    r.numero(f.value(28), 3, QStringLiteral("duración"));
    // The closing value goes in four digits, so 3112 stays "3112" and a null becomes "0000".
    r.numero(f.value(29), 4);
    r.fecha(f.value(30));
    r.texto(f.value(31), 15);
    r.numero(f.value(32), 5);
    // Each tax takes two digits, and the rest are padded with "00" up to ten. Since there are at
    // most ten taxes, the block is always 20 characters.
    for (const auto& i : impuestos) r.numero(i.value(0), 2);
    for (qsizetype i = impuestos.size(); i < 10; ++i) r.literal(QStringLiteral("00"));
    r.numero(f.value(33), 4, QStringLiteral("empleados"));
    // Any non-zero stored accounting flag writes "1".
    r.literal(enteroGuardado(f.value(34)) != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    r.texto(f.value(35), 25);
    for (const auto& a : filas) {
        r.numero(a.value(37), 6);
        // The rounded rate is multiplied by 100, rounded to an integer and written in six digits.
        // For example, 3.5 gives 350, written "000350".
        r.numero(double(std::llround(Redondear(a.value(38).toDouble()) * 100)), 6);
    }
    // Each unused activity slot is twelve zeros, the width of the code and the rate together.
    for (qsizetype i = filas.size(); i < padron::kFilasActividad; ++i) r.literal(QString(12, QLatin1Char('0')));
    const auto socios = bd.filas(QStringLiteral("SELECT cAyNSoc, nCuitSoc, cFuncSoc, cDomiSoc FROM ContSocio WHERE nCuit = ? "
                                                "ORDER BY nSocio"),
                                 {cuit.columna()});
    // Only the number of partner rows counts here. More than kSocios rows fail even after most of
    // the text is built.
    if (socios.size() > kSocios) return falla(QStringLiteral("El contribuyente tiene más de cinco socios."));
    for (const auto& s : socios) {
        r.texto(s.value(0), 30);
        r.numero(s.value(1), 11);
        r.texto(s.value(2), 15);
        r.texto(s.value(3), 35);
    }
    for (qsizetype i = socios.size(); i < kSocios; ++i)
        r.literal(QString(30, QLatin1Char(' ')) + QString(11, QLatin1Char('0')) + QString(50, QLatin1Char(' ')));
    r.numero(f.value(36), 7, QStringLiteral("inscripción"));
    // Any overflow recorded by RenglonPDF fails the whole text, reporting the first reason.
    if (r.fallo()) return falla(r.motivo());
    return r.texto();
}

// ------------------------------------------------------------------ consulta e impresión

void crearConsultaInicio(BaseDatos& bd, Cuit cuit) {
    // The cbon tables are rewritten first because the query below joins them by Code.
    reflejarListas(bd);
    // The regime text is taken from textoRegimen and embedded as a SQL literal, so it appears
    // without its number.
    const auto tipoIva = bd.escalar(QStringLiteral("SELECT nTipoIva FROM InicioActiv WHERE nCuit = ?"), {cuit.columna()});
    // The closing value 3112 becomes '1999-12-31'. The account 1234567 becomes '123456/7', the
    // same as conBarra. LEFT JOINs keep the row when lookups are missing, but 8264Det is an inner
    // join, so a contributor with no activities gives no rows.
    const QString sql = QString(
        "SELECT i.nCuit, i.fInicioAct, i.nDocum, i.nCtaCte, i.nInscripcion, i.cNomCalleR, i.cBarrioDomR, i.nNroDomR, "
        "i.cPisoDomR, i.cDeptoDomR, i.cEstPostalR, i.cTelR, i.nCodLocR, i.nQLocales, i.fContSocial, i.nAnoDura, "
        "CASE WHEN i.cCierreEjer > 0 THEN printf('1999-%02d-%02d', CAST(i.cCierreEjer AS INTEGER) % 100, "
        "CAST(i.cCierreEjer AS INTEGER) / 100) END AS cCierreEjer, "
        "i.fInscRegCom, i.cInscRegCom, i.nLocaRegCom, i.nQEmpl, i.LContab, i.cLugConta, "
        "c.cRazSoc, c.cNomCalle, c.cBarrioDom, c.nNroDom, c.cPisoDom, c.cDeptoDom, c.cEstPostal, c.cTel, c.nCodLoc, "
        "l.cNomLoc, l.nCodPost, l.cNomProv, lr.cNomLoc AS cNomLocR, lr.nCodPost AS nCodPostR, lr.cNomProv AS cNomProvR, "
        "td.[Desc] AS TipoDocum, fj.[Desc] AS ForJuridica, d.nCodRubro, d.nAlicuota, r.cNomExtend, p.PDFCode, "
        "COALESCE(lc.cNomLoc, ' ') AS LocaRegCom, " + BaseDatos::literal(textoRegimen(int(enteroGuardado(tipoIva)))) + " AS TipoIVA, "
        "CASE WHEN i.nCtaCte > 0 THEN CAST(CAST(i.nCtaCte AS INTEGER) / 10 AS TEXT) || '/' || CAST(CAST(i.nCtaCte AS INTEGER) % 10 AS TEXT) END AS CtaCte, "
        "CASE WHEN i.nInscripcion > 0 THEN CAST(CAST(i.nInscripcion AS INTEGER) / 10 AS TEXT) || '/' || CAST(CAST(i.nInscripcion AS INTEGER) % 10 AS TEXT) END AS Inscripcion, "
        "CASE WHEN i.LContab <> 0 THEN 'Sí' ELSE 'No' END AS Contabilidad "
        "FROM InicioActiv i INNER JOIN [8264Con] c ON c.nCuit = i.nCuit "
        "LEFT JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc "
        "LEFT JOIN [8264Loca] lr ON lr.nCodLoc = i.nCodLocR "
        "LEFT JOIN cbonTipoDocum td ON td.Code = i.nTipoDocum "
        "LEFT JOIN cbonForJuridica fj ON fj.Code = i.nForJuridica "
        "INNER JOIN [8264Det] d ON d.nCuit = i.nCuit "
        "LEFT JOIN [8264Rub] r ON r.nCodRubro = d.nCodRubro "
        "LEFT JOIN PDF p ON p.nCuit = i.nCuit "
        "LEFT JOIN [8264Loca] lc ON lc.nCodLoc = i.nLocaRegCom "
        "WHERE i.nCuit = " + BaseDatos::literal(cuit.columna()) + " AND c.cTipoCont = 'D' ORDER BY d.nRubro");
    // Saved as Q2263a, the query name that imprimirInicio gives the report.
    bd.crearConsulta(QStringLiteral("Q2263a"), sql);
}

QStringList formulasInicio(BaseDatos& bd, Cuit cuit) {
    // Holds 40 positional slots. Slots 0 to 19 hold partner name, C.U.I.T., role and address at
    // offsets 0, 5, 10 and 15; slots 26 to 32 hold tax descriptions; slots 33 to 39 say whether
    // the contributor has each tax; the rest stay empty.
    QStringList f(40);
    const auto formula = [](const QString& nombre, const QString& valor) {
        // Apostrophes are doubled because the value is wrapped in single quotes.
        return nombre + QStringLiteral("='") + DuplicarApostrofes(valor) + QLatin1Char('\'');
    };
    QList<int> propios;
    for (const auto& r : bd.filas(QStringLiteral("SELECT nImpuesto FROM ContribImpuesto WHERE nCuit = ?"), {cuit.columna()}))
        propios.append(int(enteroGuardado(r.value(0))));
    for (const Impuesto& i : leerImpuestos(bd)) {
        // Only tax codes 1 to 7, other than kImpuestoNoListado, get formulas.
        if (i.codigo == kImpuestoNoListado || i.codigo < 1 || i.codigo > 7) continue;
        f[25 + i.codigo] = formula(QStringLiteral("cDescImpuesto%1").arg(i.codigo), i.descripcion);
        f[32 + i.codigo] = formula(QStringLiteral("nImpuesto%1").arg(i.codigo), propios.contains(i.codigo) ? QStringLiteral("Sí") : QStringLiteral("No"));
    }
    const auto leido = leerInicio(bd, cuit);
    for (int i = 0; i < kSocios; ++i) {
        // Without a direct contributor every partner formula gets empty values.
        const Socio s = leido ? leido->datos.socios[std::size_t(i)] : Socio{};
        const int n = i + 1;
        f[i] = formula(QStringLiteral("cAyNSoc%1").arg(n), s.nombre);
        f[i + 5] = formula(QStringLiteral("nDocSoc%1").arg(n), s.cuit ? Cuit(s.cuit).conGuiones() : QString());
        f[i + 10] = formula(QStringLiteral("cFuncSoc%1").arg(n), s.funcion);
        f[i + 15] = formula(QStringLiteral("cDomiSoc%1").arg(n), s.domicilio);
    }
    return f;
}

bool imprimirInicio(BaseDatos& bd, Cuit cuit, SalidaCopias& salida, ErrorInforme* error) {
    const CursorEspera espera;
    const QString tituloError = QStringLiteral("Error");
    QString motivo;
    std::optional<QString> datos;
    // A database error while building the text is handled like any other failure to build it;
    // motivo then keeps whatever was set before.
    try {
        datos = datosPDF2263(bd, cuit, &motivo);
    } catch (const ErrorBD&) {
        datos.reset();
    }
    bool codificado = false;
    // The image is saved only when the text was built. When it was not, codificado stays false, so
    // the message below speaks of the code rather than the image.
    const bool imagen = datos && guardarPDF417(bd, cuit.digitos(), *datos, kTituloInicio, &codificado);
    if (!imagen) {
        // A street-code failure shows its own message instead of the generic one.
        if (avisarSiCalleNoCabe(motivo, tituloError)) return false;
        cursorNormal();
        mostrarMensaje(codificado ? QStringLiteral("Imposible generar imagen PDF.") : QStringLiteral("Imposible generar código PDF."),
                       Icono::Critico, Botones::Aceptar, tituloError);
        return false;
    }
    ManejadorEstandar consulta(kTituloInicio, QStringLiteral("Imprimir"));
    QStringList formulas;
    // The query and formulas are built inside one handler step; if it reports failure, nothing is
    // printed.
    if (!consulta.paso([&] {
            crearConsultaInicio(bd, cuit);
            formulas = formulasInicio(bd, cuit);
        }))
        return false;
    TrabajoInforme trabajo;
    trabajo.plantilla = QStringLiteral("crppSI2101.rpt");
    trabajo.consulta = QStringLiteral("Q2263a");
    trabajo.formulas = formulas;
    // Requests a single copy. Its error is handed back through error when given, and success means
    // the copy reported no error.
    const ErrorInforme e = salida.copia(bd, trabajo, {kTituloInicio, QStringLiteral("2263"), cuit.conGuiones(), QString()});
    if (error) *error = e;
    return !e.hay();
}

}  // namespace rvx::inscripcion
