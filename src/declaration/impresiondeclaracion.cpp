/*
 * Prints the SI2201 declaration and its retention (SI2202) and perception (SI2203) annexes. For
 * each report it first checks that there are rows to print. It then builds the fixed-position
 * PDF417 text from the declaration and stores its image in the PDF table, and recreates the saved
 * query (Q210a or Q210a1) the template reads. Finally it fills a TrabajoInforme with positional
 * formula strings and sends it to SalidaCopias: once for the organism and, unless previewing, once
 * more for the contributor. The number helpers throw ErrorNumerado when a value does not fit its
 * width; the print functions catch ErrorNumerado and std::exception and show them as messages.
 */
#include "declaration/impresiondeclaracion.h"

#include <exception>

#include "common/codigos.h"
#include "common/impresion.h"
#include "common/letras.h"
#include "core/basedatos.h"
#include "core/cursor.h"
#include "core/errorbd.h"
#include "core/mensajes.h"
#include "core/textoserror.h"

namespace rvx::declaracion {

const QString kPlantillaDeclaracion = QStringLiteral("crppsi2201.rpt");
const QString kPlantillaAnexo = QStringLiteral("crppsi2201a.rpt");
const QString kConsultaDeclaracion = QStringLiteral("Q210a");
const QString kConsultaAnexo = QStringLiteral("Q210a1");
const QString kSinRubros = QStringLiteral("Contribuyente sin rubros.  Impresion cancelada.");
// Copy labels: the annex contributor label has a blank after the slash, the declaration's does
// not.
const QString kCopiaOrganismo = QStringLiteral("Para RVX");
const QString kCopiaContribuyente = QStringLiteral("P/Contribuyente");
const QString kCopiaContribuyenteAnexo = QStringLiteral("P/ Contribuyente");

namespace {

const QString kAtencion = QStringLiteral("Atención");
const QString kErrorEnImpresion = QStringLiteral("Error en impresión");
// Width of the company name in the PDF417 text; shorter names are padded with blanks, longer ones
// are refused.
constexpr int kLargoNombre = 30;
// Digits given to each amount in cents, so the largest that fits is 99999999999 cents.
constexpr int kCifrasImporte = 11;
// "Desbordamiento": un dato que no cabe en su lugar fijo del código.
constexpr int kErrorNoCabe = 6;
// "No coinciden los tipos": la fecha de vencimiento que no es una fecha.
constexpr int kErrorTipos = 13;

// Pone el texto del panel 1 y el puntero de espera, y los quita al salir por cualquier camino.
class Avance {
public:
    // Keeps a reference to the caller's panel callback, which must outlive the Avance. An empty
    // callback means no status text, while the wait cursor member is still created.
    Avance(const PanelEstado& panel, const QString& texto) : panel_(panel) {
        if (panel_) panel_(texto);
    }
    ~Avance() {
        if (panel_) panel_(QString());
    }
    Avance(const Avance&) = delete;
    Avance& operator=(const Avance&) = delete;

private:
    const PanelEstado& panel_;
    CursorEspera espera_;
};

// Un importe (o una alícuota) en centavos, con ceros a la izquierda hasta el ancho; un negativo
// lleva "-" delante de sus cifras, así el texto crece en uno.
QString cifras(double valor, int ancho, const QString& que) {
    // Works in whole cents from ImporteEnCentavos: 123.45 with width 11 gives "00000012345", an
    // alícuota of 3.5 with width 4 gives "0350", and -5 with width 11 gives "-00000000500".
    const qint64 centavos = ImporteEnCentavos(valor);
    const QString d = QString::number(qAbs(centavos)).rightJustified(ancho, QLatin1Char('0'));
    // Only the digits are checked against the width; the minus sign is counted outside it.
    if (d.size() > ancho)
        throw ErrorNumerado(kErrorNoCabe, QStringLiteral("%1 (%2) no cabe en las %3 cifras que le da el código.")
                                              .arg(que, FormatoImporte(valor))
                                              .arg(ancho));
    return centavos < 0 ? QLatin1Char('-') + d : d;
}

// Year padded to four digits and month to two, e.g. year 987 and month 3 give "098703". Values
// outside 0–9999 and 0–99 throw kErrorNoCabe; zero, meaning empty, still passes.
QString periodoDe(const Encabezado& e) {
    if (e.anio < 0 || e.anio > 9999 || e.mes < 0 || e.mes > 99)
        throw ErrorNumerado(kErrorNoCabe, QStringLiteral("El período %1/%2 no cabe en el código.").arg(e.mes).arg(e.anio));
    return QString::number(e.anio).rightJustified(4, QLatin1Char('0')) + QString::number(e.mes).rightJustified(2, QLatin1Char('0'));
}

// Unlike cifras, a negative value is refused outright instead of getting a minus sign.
QString entero(qint64 valor, int ancho, const QString& que) {
    const QString t = QString::number(valor).rightJustified(ancho, QLatin1Char('0'));
    if (valor < 0 || t.size() > ancho)
        throw ErrorNumerado(kErrorNoCabe, QStringLiteral("%1 (%2) no cabe en las %3 cifras que le da el código.").arg(que).arg(valor).arg(ancho));
    return t;
}

// "Nombre='valor'" con la comilla simple duplicada.
QString formula(const QString& nombre, const QString& valor) {
    // For example, formula("X", "O'Brien") gives "X='O''Brien'".
    return nombre + QStringLiteral("='") + QString(valor).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// Uses the totals already shown when the declaration carries them, and recomputes them with
// Calcular otherwise, so the codes and the printout agree with the window.
Totales totalesDe(const Declaracion& d) { return d.totales ? *d.totales : Calcular(d); }

bool tipoValido(QChar tipo) { return tipo == kRetencion || tipo == kPercepcion; }

// Codifica el PDF417 y guarda su imagen en la tabla PDF, con los avisos de cada paso; false si no
// quedó la imagen. El armado del texto puede lanzar: se avisa con la etiqueta de quien lo arma.
enum class FallaPDF { Ninguna, Texto, Imagen };
FallaPDF guardarPDF417(BaseDatos& bd, Cuit cuit, const std::function<QString()>& armar, const QString& etiqueta) {
    QString texto;
    try {
        texto = armar();
    } catch (const ErrorNumerado& e) {
        // A failure building the text is shown with the builder's label; an encoding failure is
        // shown against EncodeString. Both return FallaPDF::Texto, so the caller adds its own
        // message.
        mostrarMensaje(cuadroError(e.numero(), e.descripcion()) + QStringLiteral("\n=> ") + etiqueta);
        return FallaPDF::Texto;
    }
    if (!CodificarPDF417(texto)) {
        mostrarMensaje(cuadroError(ultimoErrorPDF417(), ultimaDescripcionPDF417()) + QStringLiteral("\n=> EncodeString"));
        return FallaPDF::Texto;
    }
    try {
        // The image is stored under the C.U.I.T. digits. A failure here is shown with the
        // declaration title and returns FallaPDF::Imagen.
        GuardarImagenPDF(bd, cuit.digitos());
    } catch (const ErrorNumerado& e) {
        mostrarMensaje(cuadroErrorNumero(e.numero(), e.descripcion()), Icono::Critico, Botones::Aceptar,
                       kTituloDeclaracion + QStringLiteral(" (ImagenPDF)"));
        return FallaPDF::Imagen;
    }
    return FallaPDF::Ninguna;
}

DatosCopia datosCopia(const Declaracion& d, const QString& formulario, const QString& copia) {
    return {kTituloDeclaracion, formulario, d.encabezado.cuit.conGuiones(), copia};
}

}  // namespace

// ---- Los textos de los códigos ----

QString DigitosBarrasDeclaracion(const Declaracion& d) {
    // Barcode digits in order: a fixed prefix, the C.U.I.T. digits, the period from periodoDe, the
    // total in eleven cent digits and the due date as yyyyMMdd.
    const Encabezado& e = d.encabezado;
    // An empty or invalid due date is refused with error 13 before anything is formatted.
    if (!e.vencimiento.isValid())
        throw ErrorNumerado(kErrorTipos, QStringLiteral("No coinciden los tipos: la fecha de vencimiento está vacía o no es una fecha."));
    const Totales t = totalesDe(d);
    // A negative total is refused here, since cifras would otherwise place a minus sign among the
    // digits.
    if (ImporteEnCentavos(t.total) < 0)
        throw ErrorNumerado(kErrorNoCabe, QStringLiteral("El total a depositar (%1) es negativo.").arg(FormatoImporte(t.total)));
    return QStringLiteral("201") + e.cuit.digitos() + periodoDe(e) +
           cifras(t.total, kCifrasImporte, QStringLiteral("El total a depositar")) + e.vencimiento.toString(QStringLiteral("yyyyMMdd"));
}

// Layout in order: prefix, C.U.I.T., period, '0' for an original or '1' for a rectification, the
// due date or eight blanks, the name padded to 30, ten activity slots and nine amounts. Fields are
// read by position, and each has a fixed width, except that a negative amount adds a minus sign.
QString DatosPDF417Declaracion(const DatosImpresion& datos) {
    const Declaracion& d = datos.declaracion;
    const Encabezado& e = d.encabezado;
    const Totales t = totalesDe(d);
    // Un nombre largo correría todo lo que sigue: se rechaza (salvo blancos de más al final).
    QString nombre = datos.contribuyente;
    while (nombre.size() > kLargoNombre && nombre.endsWith(QLatin1Char(' '))) nombre.chop(1);
    if (nombre.size() > kLargoNombre)
        throw ErrorNumerado(kErrorNoCabe, QStringLiteral("La razón social «%1» tiene %2 caracteres; el código lleva %3.")
                                              .arg(nombre)
                                              .arg(nombre.size())
                                              .arg(kLargoNombre));
    QString r = QStringLiteral("201") + e.cuit.digitos() + periodoDe(e) + (e.original ? QLatin1Char('0') : QLatin1Char('1')) +
                (e.vencimiento.isValid() ? e.vencimiento.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' '))) +
                nombre.leftJustified(kLargoNombre, QLatin1Char(' '));
    // All ten slots are always written: a missing row or one with code 0 becomes six blanks and 26
    // zeros, the width of monto, alícuota and impuesto (11 + 4 + 11).
    for (int i = 0; i < kLineas; ++i) {
        if (i < d.lineas.size() && d.lineas[i].codigo != 0) {
            const LineaActividad& l = d.lineas[i];
            const QString que = QStringLiteral("El renglón %1").arg(i + 1);
            // The activity code is right-justified with blanks, not zeros; more than six
            // characters, or a negative code, throws.
            const QString codigo = QString::number(l.codigo).rightJustified(6, QLatin1Char(' '));
            if (codigo.size() > 6 || l.codigo < 0)
                throw ErrorNumerado(kErrorNoCabe, QStringLiteral("El código de actividad %1 no cabe en las 6 cifras del código.").arg(l.codigo));
            r += codigo + cifras(l.monto, kCifrasImporte, que + QStringLiteral(": monto imponible")) +
                 cifras(l.alicuota, 4, que + QStringLiteral(": alícuota")) +
                 cifras(ImpuestoLinea(l.monto, l.alicuota), kCifrasImporte, que + QStringLiteral(": impuesto"));
        } else {
            r += QString(6, QLatin1Char(' ')) + QString(26, QLatin1Char('0'));
        }
    }
    // This order fixes the order in the code. baseFondo comes from the header as typed; the rest
    // come from the totals.
    const std::pair<double, const char*> importes[] = {
        {e.baseFondo, "La base del fondo para Salud Pública"},
        {t.impuesto, "El impuesto sobre Ingresos Brutos"},
        {t.adicional, "El adicional 10%"},
        {t.retenciones, "El total de retenciones"},
        {t.percepciones, "El total de percepciones"},
        {t.pagoACuenta, "El pago a cuenta"},
        {t.fondo, "El fondo para Salud Pública"},
        {t.saldoAnterior, "El saldo anterior a favor"},
        {t.solidario, "El aporte solidario"},
    };
    for (const auto& [valor, que] : importes) r += cifras(valor, kCifrasImporte, QString::fromUtf8(que));
    return r;
}

// Annex text: the retention prefix for kRetencion and the other prefix for any other type, then
// C.U.I.T., period and the agent count in three digits; each agent adds eleven C.U.I.T. digits and
// an eleven-digit cent sum. More than 999 agents throws.
QString DatosPDF417Anexo(const Declaracion& d, QChar tipo, const QList<AgenteAnexo>& agentes) {
    const Encabezado& e = d.encabezado;
    QString r = (tipo == kRetencion ? QStringLiteral("202") : QStringLiteral("203")) + e.cuit.digitos() + periodoDe(e) +
                entero(agentes.size(), 3, QStringLiteral("La cantidad de agentes"));
    for (const AgenteAnexo& a : agentes)
        r += entero(a.cuit, 11, QStringLiteral("El C.U.I.T. del agente")) +
             cifras(a.importe, kCifrasImporte, QStringLiteral("La suma del agente %1").arg(Cuit(a.cuit).conGuiones()));
    return r;
}

// One row per agent, summed and rounded, ordered by agent C.U.I.T., for the declaration's own
// period and the given type.
QList<AgenteAnexo> LeerAgentesAnexo(BaseDatos& bd, const Declaracion& d, QChar tipo) {
    QList<AgenteAnexo> r;
    const auto filas = bd.filas(QStringLiteral("SELECT nCuitAgte, SUM(nImporte) FROM [8264ReP] WHERE nCuit = ? AND nPeriodo = ? "
                                               "AND cTipReg = ? GROUP BY nCuitAgte ORDER BY nCuitAgte"),
                                {d.encabezado.cuit.columna(), d.periodo(), QString(tipo)});
    for (const QVariantList& f : filas) r << AgenteAnexo{Cuit::deColumna(f.value(0)).numero(), Redondear(f.value(1).toDouble())};
    return r;
}

// ---- Las consultas guardadas ----

void CrearConsultaDeclaracion(BaseDatos& bd, Cuit cuit, const QString& digitosBarras) {
    // Values go into the SQL as literals through LiteralCode128 and BaseDatos::literal. The inner
    // joins return nothing without a PDF row, a saved header, a catalog rubro and a direct
    // contributor with a known locality; rows with rubro 0 are left out.
    bd.crearConsulta(
        kConsultaDeclaracion,
        QStringLiteral("SELECT B.nCuit AS nCuit, C.cRazSoc AS cRazSoc, B.nAnoDec AS nAnoDec, B.nMesDec AS nMesDec, "
                       "B.FecVenc AS FecVenc, B.nTipoDDJJ AS nTipoDDJJ, C.cNomCalle AS cNomCalle, C.nNroDom AS nNroDom, "
                       "C.cPisoDom AS cPisoDom, C.cDeptoDom AS cDeptoDom, L.nCodPost AS nCodPost, L.cNomLoc AS cNomLoc, "
                       "L.cNomProv AS cNomProv, B.nCheque AS nCheque, B.cBanco AS cBanco, B.cLocaBco AS cLocaBco, "
                       "B.FecChq AS FecChq, D.nCodRubro AS nCodRubro, R.cNomRubro AS cNomRubro, D.nMontoImp AS nMontoImp, "
                       "D.nAlicuota AS nAlicuota, D.nImpuesto AS nImpuesto, PDF.PDFCode AS PDFCode, %1 AS BarCode "
                       "FROM [8264Bol] B INNER JOIN PDF ON PDF.nCuit = B.nCuit "
                       "INNER JOIN [8264Det] D ON D.nCuit = B.nCuit "
                       "INNER JOIN [8264Rub] R ON R.nCodRubro = D.nCodRubro "
                       "INNER JOIN [8264Con] C ON C.nCuit = B.nCuit "
                       "INNER JOIN [8264Loca] L ON L.nCodLoc = C.nCodLoc "
                       "WHERE B.nCuit = %2 AND D.nCodRubro <> 0 AND C.cTipoCont = 'D' "
                       "ORDER BY D.nRubro, D.rowid")
            .arg(LiteralCode128(digitosBarras), BaseDatos::literal(cuit.columna())));
}

// Groups the annex rows per agent like LeerAgentesAnexo, for one period and type; MIN(PDFCode)
// picks a single image value for each group.
void CrearConsultaAnexo(BaseDatos& bd, Cuit cuit, int periodo, QChar tipo) {
    bd.crearConsulta(
        kConsultaAnexo,
        QStringLiteral("SELECT C.cRazSoc AS cRazSoc, P.nCuit AS nCuit, B.nAnoDec AS nAnoDec, B.nMesDec AS nMesDec, "
                       "B.FecVenc AS FecVenc, P.nCuitAgte AS nCuitAgte, SUM(P.nImporte) AS SumaDenImporte, "
                       "MIN(PDF.PDFCode) AS PrimeroDePDFCode "
                       "FROM [8264Con] C INNER JOIN [8264ReP] P ON P.nCuit = C.nCuit "
                       "INNER JOIN [8264Bol] B ON B.nCuit = C.nCuit "
                       "INNER JOIN PDF ON PDF.nCuit = C.nCuit "
                       "WHERE P.nPeriodo = %1 AND P.cTipReg = %2 AND C.cTipoCont = 'D' "
                       "GROUP BY C.cRazSoc, P.nCuit, B.nAnoDec, B.nMesDec, B.FecVenc, P.nCuitAgte "
                       "HAVING P.nCuit = %3 ORDER BY P.nCuitAgte")
            .arg(BaseDatos::literal(periodo), BaseDatos::literal(QString(tipo)), BaseDatos::literal(cuit.columna())));
}

// ---- Impresión ----

bool Imprimir(BaseDatos& bd, const DatosImpresion& datos, SalidaCopias& salida, const PanelEstado& panel) {
    // Avance lives until the function returns, so the status text is cleared on every exit,
    // including the early returns and the caught exceptions.
    const Avance avance(panel, QStringLiteral("Generando impresión..."));
    const Declaracion& d = datos.declaracion;
    const Cuit cuit = d.encabezado.cuit;
    try {
        // Sin cabecera guardada no hay renglones que imprimir: Q210a los une a ella.
        const int renglones = bd.escalar(QStringLiteral("SELECT COUNT(*) FROM [8264Det] D INNER JOIN [8264Bol] B ON B.nCuit = D.nCuit "
                                                        "WHERE B.nCuit = ? AND D.nCodRubro <> 0"),
                                         {cuit.columna()})
                                  .toInt();
        if (renglones == 0) {
            mostrarMensaje(kSinRubros, Icono::Informacion, Botones::Aceptar, kAtencion);
            return false;
        }

        // The PDF417 image has to be stored before the report runs; either kind of failure stops
        // printing with its own message and returns false.
        switch (guardarPDF417(bd, cuit, [&] { return DatosPDF417Declaracion(datos); }, QStringLiteral("GenerarCodigoPDFBoleta"))) {
        case FallaPDF::Texto:
            mostrarMensaje(QStringLiteral("No se pudo generar Código PDF."), Icono::Critico, Botones::Aceptar, kAtencion);
            return false;
        case FallaPDF::Imagen:
            mostrarMensaje(QStringLiteral("No se pudo generar Imagen."), Icono::Critico, Botones::Aceptar, kAtencion);
            return false;
        case FallaPDF::Ninguna:
            break;
        }

        // Sin dígitos el formulario sale igual, sin código de barras.
        QString barras;
        try {
            barras = DigitosBarrasDeclaracion(d);
        } catch (const ErrorNumerado& e) {
            mostrarMensaje(cuadroError(e.numero(), e.descripcion()), Icono::Critico, Botones::Aceptar,
                           QStringLiteral("Error.\n=> BarCode"));
        }
        CrearConsultaDeclaracion(bd, cuit, barras);

        const Totales t = totalesDe(d);
        TrabajoInforme trabajo;
        trabajo.plantilla = kPlantillaDeclaracion;
        // Formulas are positional. Indices 0–10 hold the amounts and Letras, the lone "''" fills
        // 11, and 12 is Destinatario, which the contributor copy replaces. aFavor drops the last
        // character of the saldo label, so "Saldo a favor de la R.V.X.:" loses its colon; an empty
        // label stays empty.
        trabajo.formulas = {formula(QStringLiteral("lblIngresos"), FormatoImporte(t.impuesto)),
                            formula(QStringLiteral("lblAdicional"), FormatoImporte(t.adicional)),
                            formula(QStringLiteral("txtSaldoAnterior"), FormatoImporte(t.saldoAnterior)),
                            formula(QStringLiteral("txtPagoACuenta"), FormatoImporte(t.pagoACuenta)),
                            formula(QStringLiteral("lblRetenciones"), FormatoImporte(t.retenciones)),
                            formula(QStringLiteral("lblPercepciones"), FormatoImporte(t.percepciones)),
                            formula(QStringLiteral("lblSaldo"), FormatoImporte(t.saldo)),
                            formula(QStringLiteral("txtFSP"), FormatoImporte(d.encabezado.baseFondo)),
                            formula(QStringLiteral("lblFondoSP"), FormatoImporte(t.fondo)),
                            formula(QStringLiteral("lblTotal"), FormatoImporte(t.total)),
                            formula(QStringLiteral("Letras"), ImporteEnLetras(t.total)),
                            QStringLiteral("''"),
                            formula(QStringLiteral("Destinatario"), kCopiaOrganismo),
                            formula(QStringLiteral("aFavor"), t.rotuloSaldo.chopped(t.rotuloSaldo.isEmpty() ? 0 : 1)),
                            formula(QStringLiteral("AporteSolidario"), FormatoImporte(t.solidario))};
        // If the organism copy reports something through hay(), printing stops with false; in
        // preview mode only this copy is produced.
        if (salida.copia(bd, trabajo, datosCopia(d, QStringLiteral("SI2201"), kCopiaOrganismo)).hay()) return false;
        if (!salida.vistaPrevia()) {
            trabajo.formulas[12] = formula(QStringLiteral("Destinatario"), kCopiaContribuyente);
            salida.copia(bd, trabajo, datosCopia(d, QStringLiteral("SI2201"), kCopiaContribuyente));
        }
        return true;
    } catch (const ErrorNumerado& e) {
        mostrarMensaje(cuadroError(e.numero(), e.descripcion()) + QStringLiteral("\n=> Imprimir"), Icono::Critico, Botones::Aceptar,
                       kErrorEnImpresion);
    } catch (const std::exception& e) {
        mostrarMensaje(cuadroError(errbd::Reservado, QString::fromLocal8Bit(e.what())) + QStringLiteral("\n=> Imprimir"),
                       Icono::Critico, Botones::Aceptar, kErrorEnImpresion);
    }
    return false;
}

void ImprimirAnexoReP(BaseDatos& bd, const DatosImpresion& datos, QChar tipo, SalidaCopias& salida, const PanelEstado& panel) {
    if (!tipoValido(tipo)) return;
    const bool retenciones = tipo == kRetencion;
    const Avance avance(panel, retenciones ? QStringLiteral("Generando impresión de Retenciones...")
                                           : QStringLiteral("Generando impresión de Percepciones..."));
    const Declaracion& d = datos.declaracion;
    const Cuit cuit = d.encabezado.cuit;
    const QString titulo = kErrorEnImpresion + QStringLiteral("\n=> Imprimir");
    try {
        CrearConsultaAnexo(bd, cuit, d.periodo(), tipo);
        // No grouped rows means no annex for this type and period: nothing is printed and no
        // message is shown.
        if (bd.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + BaseDatos::nombre(kConsultaAnexo)).toInt() == 0) return;

        // The agents are read only when the PDF417 text is built; any PDF failure ends the annex
        // quietly, after guardarPDF417 has shown its own message.
        if (guardarPDF417(bd, cuit, [&] { return DatosPDF417Anexo(d, tipo, LeerAgentesAnexo(bd, d, tipo)); },
                          QStringLiteral("GenerarCodigoPDFRep")) != FallaPDF::Ninguna)
            return;

        const Totales t = totalesDe(d);
        const QString formulario = retenciones ? QStringLiteral("SI2202") : QStringLiteral("SI2203");
        TrabajoInforme trabajo;
        trabajo.plantilla = kPlantillaAnexo;
        trabajo.formulas = {
            formula(QStringLiteral("Forma"), QStringLiteral("Form ") + formulario),
            formula(QStringLiteral("Destinatario"), kCopiaOrganismo),
            formula(QStringLiteral("Titulo"), retenciones ? QStringLiteral("ANEXO RETENCIONES") : QStringLiteral("ANEXO PERCEPCIONES")),
            formula(QStringLiteral("Subtitulo"),
                    retenciones ? QStringLiteral("R e t e n c i o n e s") : QStringLiteral("P e r c e p c i o n e s")),
            formula(QStringLiteral("TituloColumna"),
                    retenciones ? QStringLiteral("Importe Retenido $") : QStringLiteral("Importe Percibido $")),
            formula(QStringLiteral("Total"), ImporteEnLetras(retenciones ? t.retenciones : t.percepciones)),
            formula(QStringLiteral("TituloTotal"), retenciones ? QStringLiteral("Total Retenciones") : QStringLiteral("Total Percepciones")),
        };
        while (trabajo.formulas.size() < 15) trabajo.formulas << QStringLiteral("''");
        if (salida.copia(bd, trabajo, datosCopia(d, formulario, kCopiaOrganismo)).hay()) return;
        if (!salida.vistaPrevia()) {
            trabajo.formulas[1] = formula(QStringLiteral("Destinatario"), kCopiaContribuyenteAnexo);
            salida.copia(bd, trabajo, datosCopia(d, formulario, kCopiaContribuyenteAnexo));
        }
    } catch (const ErrorNumerado& e) {
        mostrarMensaje(cuadroError(e.numero(), e.descripcion()), Icono::Critico, Botones::Aceptar, titulo);
    } catch (const std::exception& e) {
        mostrarMensaje(cuadroError(errbd::Reservado, QString::fromLocal8Bit(e.what())), Icono::Critico, Botones::Aceptar, titulo);
    }
}

// In preview mode only the declaration is shown. Otherwise both annexes follow whatever the
// declaration's result was, and each skips silently when it has no rows; the return value reflects
// the declaration alone.
bool ImprimirConAnexos(BaseDatos& bd, const DatosImpresion& datos, SalidaCopias& salida, const PanelEstado& panel) {
    const bool impresa = Imprimir(bd, datos, salida, panel);
    if (salida.vistaPrevia()) return impresa;
    ImprimirAnexoReP(bd, datos, kRetencion, salida, panel);
    ImprimirAnexoReP(bd, datos, kPercepcion, salida, panel);
    return impresa;
}

// Only a contributor registered as direct ('D') is matched.
QString NombreContribuyente(BaseDatos& bd, Cuit cuit) {
    return bd.escalar(QStringLiteral("SELECT cRazSoc FROM [8264Con] WHERE nCuit = ? AND cTipoCont = 'D'"), {cuit.columna()}).toString();
}

}  // namespace rvx::declaracion
