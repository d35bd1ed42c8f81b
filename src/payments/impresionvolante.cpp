/*
 * Prepares and prints the payment slip. It builds the Code128 digits and the PDF417 text, saves
 * the PDF417 image, and replaces the QBoleta query that the report template reads. Each copy is
 * then sent to SalidaCopias. Both public entry points first reject a non-numeric period.
 * ImprimirVolante prints both copies, or only the RVX copy in preview, while ImprimirBoleta prints
 * one labelled copy. An ErrorNumerado from any step is caught at the entry point and shown by
 * errorGeneral.
 */
#include "payments/impresionvolante.h"

#include "common/codigos.h"
#include "common/letras.h"
#include "core/basedatos.h"
#include "core/cursor.h"
#include "core/textoserror.h"

namespace rvx::volante {

const QString kPlantilla = QStringLiteral("crppsi2301.rpt");
const QString kConsultaBoleta = QStringLiteral("QBoleta");
const QString kParaRVX = QStringLiteral("Para RVX");
const QString kParaContribuyente = QStringLiteral("Para Contribuyente");
const QString kSinVolantes = QStringLiteral("El contribuyente no tiene volantes para imprimir");

namespace {

const QString kBoletaNoEncontrada = QStringLiteral("Boleta no encontrada");

// Pads on the left with zeros, so ceros("7", 2) gives "07". Longer text is kept whole, not cut.
QString ceros(const QString& t, int ancho) { return t.rightJustified(ancho, QLatin1Char('0')); }

// An invalid date still takes eight characters, so the fields after it keep their positions.
QString fechaCodigo(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000"); }

// El importe en centavos en once cifras; lo que no cabe no se recorta.
QString centavos(double importe, const QString& que) {
    // A cent count of 123450 becomes "00000123450". A negative count, or one that needs 12 or more
    // digits, throws instead of being cut.
    const qint64 c = ImporteEnCentavos(importe);
    const QString t = QString::number(c);
    if (c < 0 || t.size() > 11)
        throw ErrorNumerado(kErrorImporteLargo, QStringLiteral("El importe de %1 (%2) no cabe en las 11 cifras del código.")
                                                    .arg(que, formatearNumero(importe, QStringLiteral("#,##0.00"))));
    return ceros(t, 11);
}

QString cabecera(const DatosImpresion& d) {
    // For example, year "2023" and month "3" give "301" + C.U.I.T. digits + "2023" + "03".
    return QStringLiteral("301") + d.cuit.digitos() + ceros(d.anio.trimmed(), 4) + ceros(d.mes.trimmed(), 2);
}

}  // namespace

QString DigitosBarras(const DatosImpresion& d) {
    // The barcode digits carry the total before the due date, while the PDF417 text carries the
    // date before the amounts.
    return cabecera(d) + centavos(d.total, QStringLiteral("Total a Pagar")) + fechaCodigo(d.vencimiento);
}

QString TextoPDF417(const DatosImpresion& d) {
    // A name over 30 characters throws; a shorter one is padded with spaces to exactly 30.
    if (d.nombre.size() > 30)
        throw ErrorNumerado(kErrorNombreLargo,
                            QStringLiteral("El nombre del contribuyente tiene %1 caracteres y el código admite 30.").arg(d.nombre.size()));
    QString t = cabecera(d) + fechaCodigo(d.vencimiento) + d.nombre.leftJustified(30, QLatin1Char(' '));
    for (int i = 0; i < kCantidadImpuestos; ++i) {
        QString rotulo = Impuestos()[i].rotulo;
        // The tax label loses its last character and is quoted, and is used only to name the tax
        // in the overflow error.
        rotulo.chop(1);
        t += centavos(d.importes[i], QLatin1Char('"') + rotulo.trimmed() + QLatin1Char('"'));
    }
    return t + centavos(d.total, QStringLiteral("Total a Pagar"));
}

// Each payment column gets the p. prefix. Empty barcode digits put '' in the BarCode column. The
// old query is deleted and the new one created in one transaction, so both changes commit
// together.
void CrearQBoleta(BaseDatos& bd, const DatosImpresion& d, const QString& digitosBarras, const QString& copia) {
    QStringList columnasPagos{QStringLiteral("nCheque"), QStringLiteral("cBanco"), QStringLiteral("cLocaBco"), QStringLiteral("FecChq")};
    for (const auto& i : Impuestos()) columnasPagos << i.columna;
    for (QString& c : columnasPagos) c.prepend(QStringLiteral("p."));
    const QString sql =
        QStringLiteral("SELECT %1 AS TotalTexto, %2 AS TOTAL, %3 AS BarCode, c.cNomCalle, c.cRazSoc, c.nCuit, p.nAno, p.nMes, "
                       "p.FecVto, c.nNroDom, c.nCodLoc, l.nCodPost, l.cNomLoc, l.cNomProv, %4, %5 AS AQuien, PDF.PDFCode "
                       "FROM [8264Pagos] p "
                       // Un C.U.I.T. puede estar como contribuyente directo y como cliente: una sola fila, la del directo.
                       "INNER JOIN [8264Con] c ON c.nCuit = p.nCuit AND c.cTipoCont = "
                       "(SELECT MIN(cTipoCont) FROM [8264Con] WHERE nCuit = p.nCuit) "
                       "INNER JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc "
                       "LEFT JOIN PDF ON PDF.nCuit = p.nCuit "
                       "WHERE p.nCuit = %6")
            .arg(BaseDatos::literal(ImporteEnLetras(d.total)), BaseDatos::literal(Redondear(d.total)),
                 digitosBarras.isEmpty() ? QStringLiteral("''") : LiteralCode128(digitosBarras), columnasPagos.join(QStringLiteral(", ")),
                 BaseDatos::literal(copia), BaseDatos::literal(d.cuit.columna()));
    Transaccion t(bd);
    if (bd.existeConsulta(kConsultaBoleta)) bd.borrarConsulta(kConsultaBoleta);
    bd.crearConsulta(kConsultaBoleta, sql);
    t.confirmar();
}

std::optional<DatosImpresion> DatosGuardados(BaseDatos& bd, Cuit cuit) {
    const auto c = LeerContribuyente(bd, cuit);
    const auto v = LeerVolante(bd, cuit);
    // Without both the contribuyente and the saved slip there is nothing to print.
    if (!c || !v) return std::nullopt;
    DatosImpresion d;
    d.cuit = cuit;
    d.nombre = c->razonSocial;
    // A missing year or month becomes empty text, which periodoImprimible later rejects.
    d.anio = v->anio ? QString::number(*v->anio) : QString();
    d.mes = v->mes ? QString::number(*v->mes) : QString();
    d.vencimiento = v->vencimiento;
    d.importes = v->importes;
    CamposImportes campos;
    for (int i = 0; i < kCantidadImpuestos; ++i) campos[i] = v->importes[i];
    const Suma s = SumaTodos(campos);
    // The Adicional amount and the total are recomputed from the saved amounts rather than read
    // back.
    if (s.adicional) d.importes[Adicional] = *s.adicional;
    d.total = s.total;
    return d;
}

namespace {

void errorGeneral(const ErrorNumerado& e) {
    cursorNormal();
    mostrarMensaje(cuadroErrorNumero(e.numero(), e.descripcion()) + QStringLiteral("«Imprimir» «frmP110a»"), Icono::Critico,
                   Botones::Aceptar, kTitulo);
}

// El PDF417 codificado y su imagen en la tabla PDF. Un rechazo del codificador no dice nada; la
// falla al guardar la imagen la muestra GenerarImagenPDF.
bool guardarPDF417(BaseDatos& bd, const DatosImpresion& d) {
    // A rejected PDF417 text stops the copy without a message of its own.
    if (!CodificarPDF417(TextoPDF417(d))) return false;
    return GenerarImagenPDF(bd, d.cuit.digitos(), QStringLiteral("=> ImagenPDF"));
}

bool existeVolante(BaseDatos& bd, Cuit cuit) {
    return !bd.filas(QStringLiteral("SELECT nCuit FROM [8264Pagos] WHERE nCuit = ?"), {cuit.columna()}).isEmpty();
}

bool imprimirBoleta(BaseDatos& bd, const DatosImpresion& d, SalidaCopias& salida, const QString& plantilla, const QString& copia,
                    ErrorInforme* error) {
    // The PDF417 image is saved before the slip's existence is checked. A failure of the barcode
    // digits is reported but does not stop the copy.
    if (!guardarPDF417(bd, d)) return false;
    if (!existeVolante(bd, d.cuit)) {
        cursorNormal();
        mostrarMensaje(kBoletaNoEncontrada);
        return false;
    }
    QString digitos;
    try {
        digitos = DigitosBarras(d);
    } catch (const ErrorNumerado& e) {
        // Sin los dígitos el código queda en blanco y la copia sale igual.
        cursorNormal();
        mostrarMensaje(cuadroError(e.numero(), e.descripcion()), Icono::Critico, Botones::Aceptar, QStringLiteral("Error.\n=> BarCode"));
    }
    CrearQBoleta(bd, d, digitos, copia);
    TrabajoInforme trabajo;
    trabajo.plantilla = plantilla;
    trabajo.consulta = kConsultaBoleta;
    const ErrorInforme e = salida.copia(bd, trabajo, DatosCopia{kTitulo, QStringLiteral("SI2301"), d.cuit.conGuiones(), copia});
    if (!e.hay()) return true;
    // The report error is copied out only when the caller passed somewhere to put it.
    if (error) *error = e;
    return false;
}

// Un período que no es un número correría los datos de los dos códigos.
bool periodoImprimible(const DatosImpresion& d) {
    // The year is checked first, so a slip with both fields wrong reports only "Año inválido".
    const QString falla = !anioValido(numeroDeTexto(d.anio)) ? QStringLiteral("Año inválido")
                          : !mesValido(numeroDeTexto(d.mes)) ? QStringLiteral("Mes inválido")
                                                             : QString();
    if (falla.isEmpty()) return true;
    cursorNormal();
    mostrarMensaje(falla);
    return false;
}

}  // namespace

bool ImprimirBoleta(BaseDatos& bd, const DatosImpresion& d, SalidaCopias& salida, const QString& copia, const QString& plantilla,
                    ErrorInforme* error) {
    const CursorEspera espera;
    if (!periodoImprimible(d)) return false;
    try {
        return imprimirBoleta(bd, d, salida, plantilla, copia, error);
    } catch (const ErrorNumerado& e) {
        errorGeneral(e);
        return false;
    }
}

bool ImprimirVolante(BaseDatos& bd, const DatosImpresion& d, SalidaCopias& salida, bool desdeAfuera, const QString& plantilla,
                     ErrorInforme* error) {
    const CursorEspera espera;
    if (!periodoImprimible(d)) return false;
    try {
        // A preview shows only the RVX copy.
        if (salida.vistaPrevia()) return imprimirBoleta(bd, d, salida, plantilla, kParaRVX, error);
        if (!guardarPDF417(bd, d)) return false;
        if (!existeVolante(bd, d.cuit)) {
            cursorNormal();
            // Callers from outside this window get the friendlier "no volantes" notice; otherwise
            // the notice is "Boleta no encontrada".
            if (desdeAfuera) mostrarMensaje(kSinVolantes, Icono::Informacion, Botones::Aceptar, QStringLiteral("Atención"));
            else mostrarMensaje(kBoletaNoEncontrada);
            return false;
        }
        // The contribuyente copy is printed only after the RVX copy succeeds.
        return imprimirBoleta(bd, d, salida, plantilla, kParaRVX, error) &&
               imprimirBoleta(bd, d, salida, plantilla, kParaContribuyente, error);
    } catch (const ErrorNumerado& e) {
        errorGeneral(e);
        return false;
    }
}

}  // namespace rvx::volante
