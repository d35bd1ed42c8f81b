/*
 * Builds and prints the retention certificate. ImprimirRetencion reads the certificate and picks
 * form S.I. 2213 when it has payments, or S.I. 2214 when it has none. It then rebuilds the
 * matching saved query, Q340a or Q340b, with this certificate's values written into the SQL text,
 * records the printed state and hands the copies to MandarCopias. The barcode and the PDF417 text
 * are built from the same Retencion fields by fixed-width helpers, so each value lands at a fixed
 * position. The pay-on-account printing also uses RecrearConsulta and MandarCopias.
 */
#include "agents/certificados.h"

#include "common/codigos.h"
#include "common/errores.h"
#include "common/impresion.h"
#include "common/letras.h"
#include "core/basedatos.h"
#include "core/mensajes.h"
#include "core/textoserror.h"

namespace rvx::retenciones {

namespace {

// Un número entero en "ancho" cifras con ceros a la izquierda.
QString cifras(qint64 valor, int ancho) { return QStringLiteral("%1").arg(valor, ancho, 10, QLatin1Char('0')); }
// Un texto justo de "ancho" caracteres: rellenado con blancos a la derecha o acortado.
QString justo(const QString& texto, int ancho) { return texto.left(ancho).leftJustified(ancho, QLatin1Char(' ')); }

// Con el concepto por tonelada: "0003 - Soja"; si no, vacío.
QString textoProducto(BaseDatos& bd, const Retencion& r) {
    // Any other concept gets an empty product, which both queries still select as the Producto
    // column.
    if (r.concepto != kConceptoPorTonelada) return QString();
    // A missing product row or a null description both leave the name empty, so the text keeps the
    // padded code and the dash, as in "0003 - ".
    const QVariant d = bd.escalar(QStringLiteral("SELECT cDesProd FROM PRODUCTO WHERE nCodProd = ?"), {r.producto});
    return cifras(r.producto, 4) + QStringLiteral(" - ") + (d.isNull() ? QString() : d.toString());
}

// Values are written into the query text as literals because RecrearConsulta stores only SQL text,
// with nothing bound when the report runs it.
QString lit(const QVariant& v) { return BaseDatos::literal(v); }

// Las uniones y condiciones que comparten las dos consultas: el agente (tipo 'D' y con sus parámetros),
// el concepto de retención y este certificado.
QString condiciones(const Retencion& r) {
    // The text holds exactly one "WHERE ", and crearQ340a relies on that to insert its extra join
    // in front of the conditions. The filter on r.numero narrows both queries to this certificate.
    return QStringLiteral("FROM [8264Con] c INNER JOIN [8264ParAgen] p ON p.nCuit = c.nCuit "
                          "INNER JOIN [8264Reten] r ON r.nCuit = p.nCuit "
                          "INNER JOIN [8264Conceptos] k ON k.nCodCptoRP = r.nCodConcepto ")
        + QStringLiteral("WHERE p.nCuit = %1 AND c.cTipoCont = 'D' AND k.cTipoConcepto = 'R' AND r.nRet = %2")
              .arg(lit(r.agente.numero()), lit(r.numero));
}

// En las dos consultas, un sujeto sin C.U.I.T. (0) la deja en blanco en el certificado, no como
// "00-00000000-0".
void crearQ340a(BaseDatos& bd, const Retencion& r, const QString& producto) {
    // Besides the certificate columns, Q340a carries the cheque data, the amount in words, the
    // LiteralCode128 form of the barcode and the agent's PDFCode. It gets PDFCode through an inner
    // join with PDF, so an agent without a PDF row yields no row. FechaVenc adds ten days in SQL,
    // the same offset the barcode uses.
    const QString sql =
        QStringLiteral("SELECT c.cNomCalle AS Calle, c.cRazSoc AS A, c.nCuit AS B, NULLIF(r.nCuit3, 0) AS C, k.cNomConcepto AS D, "
                       "r.nCantUnit AS E, r.cRazSoc AS F, c.nNroDom, c.cPisoDom, c.cDeptoDom, c.cBarrioDom, c.cNomCalle, "
                       "r.nCodConcepto, r.cDomicilio AS G, r.nImpuesto AS H, r.nRecargo AS J, r.nImpEvo AS L, "
                       "r.nCheque AS M, r.nImpCheq AS N, r.cBanco AS S, r.FecChq AS P, r.cLocaBco AS Q, ") +
        QStringLiteral("%1 AS BarCode, %2 AS Total, r.FecRet AS FecRet, %3 AS nRet, r.nValor, x.PDFCode, %4 AS Producto, "
                       "date(r.FecRet, '+10 days') AS FechaVenc, r.nAdicional, %5 AS TotalRet ")
            .arg(LiteralCode128(CodigoBarrasRetencion(r)), lit(ImporteEnLetras(r.total())),
                 lit(FormatoNumeroRetencion(r.numero)), lit(producto), lit(r.total())) +
        condiciones(r).replace(QStringLiteral("WHERE "), QStringLiteral("INNER JOIN PDF x ON x.nCuit = p.nCuit WHERE "));
    // Rebuilt on every print so the stored query describes the certificate being printed now.
    RecrearConsulta(bd, QStringLiteral("Q340a"), sql);
}

void crearQ340b(BaseDatos& bd, const Retencion& r, const QString& producto) {
    // Q340b computes L as a tenth of the tax, and M as the tax plus that tenth plus the surcharge,
    // with a null surcharge counted as 0. For example, a tax of 100 with no surcharge gives L = 10
    // and M = 110.
    const QString sql =
        QStringLiteral("SELECT c.cNomCalle AS Calle, r.FecRet AS A, %1 AS B, c.cRazSoc AS C, c.nCuit AS D, NULLIF(r.nCuit3, 0) AS E, "
                       "c.cNomCalle, c.nNroDom, c.cPisoDom, c.cDeptoDom, c.cBarrioDom, k.cNomConcepto AS F, r.nCantUnit AS G, "
                       "r.cRazSoc AS H, r.cDomicilio AS I, r.nValor AS J, r.nImpuesto AS K, r.nImpuesto * 0.1 AS L, r.nRecargo, "
                       "r.nImpuesto * 0.1 + r.nImpuesto + IFNULL(r.nRecargo, 0) AS M, %2 AS Producto, r.nCodConcepto, "
                       "%3 AS BarCode ")
            .arg(lit(FormatoNumeroRetencion(r.numero)), lit(producto), LiteralCode128(CodigoBarrasRetencion(r))) +
        condiciones(r);
    RecrearConsulta(bd, QStringLiteral("Q340b"), sql);
}

}  // namespace

void RecrearConsulta(BaseDatos& bd, const QString& nombre, const QString& sql) {
    // Deleting first lets crearConsulta always create the query, whether or not an earlier print
    // left one behind.
    if (bd.existeConsulta(nombre)) bd.borrarConsulta(nombre);
    bd.crearConsulta(nombre, sql);
}

bool MandarCopias(BaseDatos& bd, SalidaCopias& salida, TrabajoInforme trabajo, DatosCopia datos, QStringList copias,
                  const std::function<bool(const QString& copia, TrabajoInforme& trabajo)>& preparar, ErrorInforme* error) {
    // The preview shows only the first copy; an empty list sends nothing and returns true.
    if (salida.vistaPrevia()) copias = copias.mid(0, 1);
    for (const QString& copia : copias) {
        // A false from preparar stops at once and leaves "error" untouched; copies already sent
        // stay sent.
        if (!preparar(copia, trabajo)) return false;
        // datos is taken by value, so setting the copy name here never reaches the caller.
        datos.copia = copia;
        const ErrorInforme e = salida.copia(bd, trabajo, datos);
        if (e.hay()) {
            // Only an output failure is reported through "error", and only when the caller passed
            // one.
            if (error) *error = e;
            return false;
        }
    }
    return true;
}

QString CodigoBarrasRetencion(const Retencion& r) {
    // Fixed widths: year 4, month 2, tax plus additional in cents padded to 11, the due date as
    // the retention date plus ten days in yyyyMMdd, and the number modulo 1000000 in 6. A number
    // such as 12345678 therefore contributes 345678.
    return QStringLiteral("213") + r.agente.digitos() + cifras(r.fecha.year(), 4) + cifras(r.fecha.month(), 2) +
           cifras(ImporteEnCentavos(r.impuesto + r.adicional), 11) + r.fecha.addDays(10).toString(QStringLiteral("yyyyMMdd")) +
           cifras(r.numero % 1000000, 6);
}

QString TextoPDF417Retencion(const Retencion& r, const QString& razonAgente) {
    // Here the date is the retention date itself, and the same six low-order digits of the number
    // are padded to 8, so 345678 becomes 00345678. The names and the address are padded with
    // blanks or cut to 30, 30 and 50.
    return QStringLiteral("213") + r.agente.digitos() + cifras(r.fecha.year(), 4) + cifras(r.fecha.month(), 2) +
           r.fecha.toString(QStringLiteral("yyyyMMdd")) + cifras(r.numero % 1000000, 8) + justo(razonAgente, 30) +
           r.sujeto.digitos() + justo(r.razonSocial, 30) + justo(r.domicilio, 50) + cifras(r.concepto, 3) +
           cifras(ImporteEnCentavos(r.cantUnit), 6) + cifras(ImporteEnCentavos(r.valor), 11) +
           cifras(ImporteEnCentavos(r.impuesto), 11) + cifras(ImporteEnCentavos(r.adicional), 11) +
           cifras(ImporteEnCentavos(r.impuesto + r.adicional), 11);
}

QStringList CopiasCertificado(bool conPagos) {
    // The list is in printing order, and the third copy exists only for certificates with
    // payments.
    QStringList copias{QStringLiteral("P/ Agente Retención"), QStringLiteral("P/ Contribuyente Retenido")};
    if (conPagos) copias << QStringLiteral("P/ RVX");
    return copias;
}

bool ImprimirRetencion(BaseDatos& bd, Cuit agente, qint64 numero, SalidaCopias& salida, ErrorInforme* error) {
    // Each m.paso below that returns false ends the print without going on.
    ManejadorEstandar m(kTituloRetenciones, QStringLiteral("cmdImprimir"));
    std::optional<Retencion> r;
    QString producto, razon;
    if (!m.paso([&] {
            // When LeerRetencion finds no certificate, r stays empty, and the product and the
            // agent name are read only when there is one.
            r = LeerRetencion(bd, agente, numero);
            if (!r) return;
            producto = textoProducto(bd, *r);
            // An agent with no name gives an empty string, which TextoPDF417Retencion pads to 30
            // blanks.
            razon = NombreContribuyente(bd, agente).value_or(QString());
        }))
        return false;
    if (!r) {
        mostrarMensaje(QStringLiteral("No Existe el Comprobante o se encuentra anulado."), Icono::Informacion, Botones::Aceptar,
                       kTituloRetenciones);
        return false;
    }
    // The payment flag decides everything that follows: form name, template, query, state, copies
    // and the spacing of the formula.
    const bool conPagos = r->hayPagos();
    const QString formulario = conPagos ? QStringLiteral("SI2213") : QStringLiteral("SI2214");
    if (conPagos) {
        // Only the S.I. 2213 path encodes the PDF417 and generates the agent's image. A failure
        // there shows the PDF417 error and stops before any query is built or any state is
        // written.
        if (!CodificarPDF417(TextoPDF417Retencion(*r, razon))) {
            mostrarMensaje(cuadroError(ultimoErrorPDF417(), ultimaDescripcionPDF417()) + QStringLiteral("\n=> GenerarCodigoPDFBoleta"));
            return false;
        }
        if (!GenerarImagenPDF(bd, agente.digitos(), QStringLiteral("=> ImagenPDF"))) return false;
    }
    // The query is rebuilt before the state is written, so a failure here leaves the certificate
    // unmarked.
    if (!m.paso([&] { conPagos ? crearQ340a(bd, *r, producto) : crearQ340b(bd, *r, producto); })) return false;

    // El estado queda grabado antes de imprimir: si la impresión falla, sigue marcado como impreso
    // con el formulario que le corresponde.
    if (!salida.vistaPrevia() &&
        !MarcarEstado(bd, agente, numero, conPagos ? kEstadoConPago : kEstadoSinPago, QStringLiteral("cmdImprimir")))
        return false;

    TrabajoInforme trabajo;
    trabajo.plantilla = conPagos ? QStringLiteral("crppsi2213.rpt") : QStringLiteral("crppsi2214.rpt");
    trabajo.consulta = conPagos ? QStringLiteral("Q340a") : QStringLiteral("Q340b");
    DatosCopia datos;
    datos.titulo = conPagos ? QStringLiteral("Formulario S.I. 2213") : QStringLiteral("S.I. 2214");
    datos.formulario = formulario;
    datos.contribuyente = agente.conGuiones();
    // The formula text differs in spacing between the two forms: "Destinatario = 'P/ RVX'" for
    // S.I. 2213 and "Destinatario='P/ Agente Retención'" for S.I. 2214.
    const QString igual = conPagos ? QStringLiteral(" = ") : QStringLiteral("=");
    return MandarCopias(bd, salida, trabajo, datos, CopiasCertificado(conPagos),
                        [&](const QString& copia, TrabajoInforme& t) {
                            // Each copy replaces the whole formula list with its own recipient, so
                            // only the current copy's name is set.
                            t.formulas = {QStringLiteral("Destinatario") + igual + QLatin1Char('\'') + copia + QLatin1Char('\'')};
                            return true;
                        },
                        error);
}

}  // namespace rvx::retenciones
