/*
 * Builds and prints the agent's monthly listings by rewriting a stored query (Q350, Q360 or Q370)
 * as SQL text and handing that query's name and a report template to the copy output. The SQL is
 * assembled from the agent join, a fixed column list, a month range and totals that are computed
 * first and embedded as literals in every row. For the withholding and perception details,
 * ValidarDetalle runs first; ImprimirDetalle then checks the page range, rebuilds the query (or a
 * single zero row when the month is empty) and sends one copy per recipient. Pay-on-account
 * listings and certificate printing follow the same query-then-copy path, and a paper certificate
 * also gets its state rewritten.
 */
#include "agentdecl/listados.h"

#include "agentdecl/ddjjagente.h"
#include "agentdecl/ddjjpercepcion.h"
#include "agentdecl/ddjjretencion.h"
#include "agents/certificados.h"
#include "agents/retenciones.h"
#include "common/impresion.h"
#include "core/basedatos.h"
#include "core/errornumerado.h"
#include "core/mensajes.h"
#include "core/textoserror.h"
#include "exchange/diskette.h"
#include "settings/calendario.h"

namespace rvx::listados {

// The `true` flag sends this detail through [8264Reten] and seleccionRetenciones. Each entry of
// the last list becomes one copy, whose recipient the report receives as a formula.
const TipoDetalle kDetalleRetenciones{QStringLiteral("Detalle de Retenciones"),
                                      QStringLiteral("SI2212"),
                                      QStringLiteral("crppSI2212.rpt"),
                                      QStringLiteral("Q350"),
                                      conceptocal::DetalleRetenciones,
                                      true,
                                      QStringLiteral(" Primero debe emitir la DDJJ de Retenciones."),
                                      QStringLiteral("retenciones"),
                                      {QStringLiteral("P/ RVX"), QStringLiteral("P/ Agente Retención")}};
const TipoDetalle kDetallePercepciones{QStringLiteral("Detalle de Percepciones"),
                                       QStringLiteral("SI2222"),
                                       QStringLiteral("crppsi2222.rpt"),
                                       QStringLiteral("Q360"),
                                       conceptocal::DetallePercepciones,
                                       false,
                                       QStringLiteral(" Primero debe emitir la DDJJ de Percepciones."),
                                       QStringLiteral("percepciones"),
                                       {QStringLiteral("P/ RVX"), QStringLiteral("P/ Agente Percepción")}};
const QString kTituloPagosACuenta = QStringLiteral("Detalle de Pagos a Cuenta");
const QString kPlantillaPagosACuenta = QStringLiteral("rpt/crpp370.rpt");

namespace {

// Every value is embedded in the SQL text as a literal through BaseDatos::literal rather than
// bound as a parameter.
QString lit(const QVariant& v) { return BaseDatos::literal(v); }
QDate primerDia(int anio, int mes) { return QDate(anio, mes, 1); }
// Takes the first day of the next month and steps back one day, so February yields the 28th or
// 29th and December yields the 31st without special cases.
QDate ultimoDia(int anio, int mes) { return primerDia(anio, mes).addMonths(1).addDays(-1); }
QString entre(const QString& columna, int anio, int mes) {
    // BETWEEN includes both ends, so the first and last day of the month both count.
    return columna + QStringLiteral(" BETWEEN %1 AND %2").arg(lit(primerDia(anio, mes)), lit(ultimoDia(anio, mes)));
}
// An invalid (null) due date becomes an empty string, so miFechaVenc is '' in every row.
QString fechaTexto(const QDate& f) { return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// El agente (directo, con sus parámetros) y su localidad.
QString desdeAgente() {
    // The INNER JOIN on [8264ParAgen] means an agent without a parameter row gives no rows at all,
    // not even a zero row. The LEFT JOIN keeps agents with no locality. The trailing space is
    // needed because callers append the next clause directly.
    return QStringLiteral("[8264Con] c INNER JOIN [8264ParAgen] p ON p.nCuit = c.nCuit LEFT JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc ");
}
// 'D' restricts the join to the direct-contributor row for that C.U.I.T.
QString condicionAgente(Cuit cuit) { return QStringLiteral("c.nCuit = %1 AND c.cTipoCont = 'D'").arg(lit(cuit.numero())); }

// Los datos del agente, los del período y los del vencimiento, iguales en cada fila.
QString columnasAgente(const QString& periodo, const QString& vencimientoPref, const PedidoDetalle& p) {
    // %1 names the period column and is also its alias. The due-date preference comes from the
    // first row of [8264Pref]. The month's first day is exposed as minPeriRet or minPeriPer,
    // depending on which period column was passed.
    return QStringLiteral("c.nCuit AS nCuit, p.%1 AS %1, c.cNomCalle AS Calle, c.cTipoCont, c.cRazSoc, c.nCodCalle, c.nNroDom, "
                          "c.cPisoDom, c.cDeptoDom, c.cBarrioDom, c.nCodLoc, l.cNomLoc, l.cNomProv, l.nCodPost, "
                          "(SELECT %2 FROM [8264Pref] LIMIT 1) AS %2, %3 AS %4, %5 AS miFechaVenc")
        .arg(periodo, vencimientoPref, lit(primerDia(p.anio, p.mes)),
             periodo == QLatin1String("nPeriRet") ? QStringLiteral("minPeriRet") : QStringLiteral("minPeriPer"),
             lit(fechaTexto(p.vencimiento)));
}

// Una fila de Q350 por retención del mes; las anuladas sin sujeto, fecha ni importes. "producto":
// solo las del concepto por tonelada con su producto; si no, las de los demás conceptos.
QString seleccionRetenciones(const PedidoDetalle& p, const QString& totales, bool producto) {
    // Sin QString::arg en el texto: los "%" de printf y strftime son del motor.
    QString columnas = QStringLiteral(
        ", CASE WHEN {A} THEN NULL ELSE NULLIF(r.nCuit3, 0) END AS nCuit3, "
        "printf('%02d-%06d', CAST(r.nRet AS INTEGER) / 1000000, CAST(r.nRet AS INTEGER) % 1000000) AS nRet, "
        "CASE WHEN {A} THEN ' Anulado  ' ELSE r.cRazSoc END AS BcRazSoc, r.cDomicilio, "
        "CASE WHEN {A} THEN '' ELSE strftime('%d/%m/%Y', r.FecRet) END AS FecRet, "
        "CASE WHEN {A} THEN 0 ELSE r.nImpuesto END AS nImpuesto, CASE WHEN {A} THEN 0 ELSE r.nAdicional END AS nAdicional, "
        "r.nRecargo, r.nCodConcepto, r.FecPago, r.cCodComp, "
        "CASE WHEN {A} THEN '' ELSE r.nValor END AS nValor, CASE WHEN {A} THEN '' ELSE r.nCantUnit END AS nCantUnit, "
        "k.cTipoConcepto, k.nCodCptoRP, CASE WHEN {A} THEN '' ELSE {N} END AS cNomConcepto, k.nAlicuota, "
        "CASE WHEN r.cCodComp = 'B' THEN 'RI' ELSE '' END AS RI, ");
    // {A} is the annulled test. Annulled rows keep their number, concept and payment columns but
    // lose the subject, name, date, amounts, value, quantity and concept name.
    columnas.replace(QStringLiteral("{A}"), QStringLiteral("r.cCodComp = 'A'"));
    // For the per-ton concept the product description is appended, for example "X - Y". IFNULL
    // keeps the whole name from becoming NULL when the product has no description.
    columnas.replace(QStringLiteral("{N}"), producto ? QStringLiteral("k.cNomConcepto || ' - ' || IFNULL(d.cDesProd, '')")
                                                     : QStringLiteral("k.cNomConcepto"));
    // Both branches differ only in the {N} expression and the optional join, so their column lists
    // match for the UNION ALL. The producto branch takes only the per-ton concept and the other
    // branch takes every other concept, so together they cover all 'R' retentions of the month.
    // nRet is shown as its millions and remainder, so 12000345 becomes "12-000345".
    return QStringLiteral("SELECT ") + columnasAgente(QStringLiteral("nPeriRet"), QStringLiteral("FecVencRet"), p) + columnas + totales +
           QStringLiteral(" FROM ") + desdeAgente() +
           QStringLiteral("INNER JOIN [8264Reten] r ON r.nCuit = c.nCuit INNER JOIN [8264Conceptos] k ON k.nCodCptoRP = r.nCodConcepto ") +
           (producto ? QStringLiteral("INNER JOIN PRODUCTO d ON d.nCodProd = r.nCodProd ") : QString()) + QStringLiteral("WHERE ") +
           condicionAgente(p.cuit) + QStringLiteral(" AND k.cTipoConcepto = 'R' AND ") + entre(QStringLiteral("r.FecRet"), p.anio, p.mes) +
           (producto ? QStringLiteral(" AND r.nCodConcepto = ") : QStringLiteral(" AND r.nCodConcepto <> ")) +
           QString::number(retenciones::kConceptoPorTonelada);
}

// Aliases must stay as filaEnCero produces them through totalesRetenciones({}), so the template
// finds the same fields whether or not there were records.
QString totalesRetenciones(const TotalesRetenciones& t) {
    return QStringList{lit(ddjjagente::ImporteDDJJ(t.impuestos)) + QStringLiteral(" AS TotalImpuestos"),
                       lit(ddjjagente::ImporteDDJJ(t.adicional)) + QStringLiteral(" AS Adicional"),
                       lit(ddjjagente::ImporteDDJJ(t.retenciones)) + QStringLiteral(" AS Retenciones"),
                       lit(ddjjagente::ImporteDDJJ(t.total)) + QStringLiteral(" AS Total")}
        .join(QStringLiteral(", "));
}

// Amounts are passed as formatted text, unlike the retention totals, which go through ImporteDDJJ.
QString totalesPercepciones(const TotalesPercepciones& t) {
    return lit(FormatoImporte(t.general)) + QStringLiteral(" AS TotalGeneral, ") + lit(FormatoImporte(t.adicional)) +
           QStringLiteral(" AS Adicional");
}

// La fila en cero de cada detalle: los datos del agente y "---".
QString filaEnCero(const TipoDetalle& tipo, const PedidoDetalle& p) {
    // The zero row repeats the real selection's column names so the same template prints it. It
    // holds placeholders, '---' as the name and zero totals, and yields one row per matching agent
    // row.
    const QString agente = tipo.retenciones ? columnasAgente(QStringLiteral("nPeriRet"), QStringLiteral("FecVencRet"), p)
                                            : columnasAgente(QStringLiteral("nPeriPer"), QStringLiteral("FecVencPer"), p);
    const QString propias =
        tipo.retenciones
            ? QStringLiteral("NULL AS nCuit3, 0 AS nRet, '' AS BcRazSoc, '' AS cDomicilio, '' AS FecRet, 0.0 AS nImpuesto, "
                             "0.0 AS nAdicional, 0 AS nRecargo, 0 AS nCodConcepto, '' AS FecPago, '' AS cCodComp, 0.0 AS nValor, "
                             "0.0 AS nCantUnit, '' AS cTipoConcepto, '' AS nCodCptoRP, '---' AS cNomConcepto, 0 AS nAlicuota, "
                             "'' AS RI, ") +
                  totalesRetenciones({})
            : QStringLiteral("'' AS cTipoComp, '' AS cComp, NULL AS nCuit3, NULL AS nTipDocum, 0 AS nDocum, '---' AS BcRazSoc, "
                             "NULL AS FecPer, 0.0 AS nMontoImp, 0.0 AS nImpuesto, 0 AS nCodConcepto, '' AS cTipoConcepto, "
                             "'' AS cNomConcepto, ") +
                  totalesPercepciones({});
    return QStringLiteral("SELECT ") + agente + QStringLiteral(", ") + propias + QStringLiteral(" FROM ") + desdeAgente() +
           QStringLiteral("WHERE ") + condicionAgente(p.cuit);
}

// Unlike retentions, there is no annulled-row handling here; every 'P' perception whose date falls
// in the month is listed.
QString seleccionPercepciones(const PedidoDetalle& p, const TotalesPercepciones& t) {
    return QStringLiteral("SELECT ") + columnasAgente(QStringLiteral("nPeriPer"), QStringLiteral("FecVencPer"), p) +
           QStringLiteral(", x.cTipoComp, x.cComp, NULLIF(x.nCuit3, 0) AS nCuit3, x.nTipDocum, x.nDocum, x.cRazSoc AS BcRazSoc, "
                          "x.FecPer, x.nMontoImp, x.nImpuesto, x.nCodConcepto, k.cTipoConcepto, k.cNomConcepto, ") +
           totalesPercepciones(t) + QStringLiteral(" FROM ") + desdeAgente() +
           QStringLiteral("INNER JOIN [8264Percep] x ON x.nCuit = c.nCuit INNER JOIN [8264Conceptos] k ON k.nCodCptoRP = x.nCodConcepto "
                          "WHERE ") +
           condicionAgente(p.cuit) + QStringLiteral(" AND k.cTipoConcepto = 'P' AND ") + entre(QStringLiteral("x.FecPer"), p.anio, p.mes);
}

void avisarError(const ErrorNumerado& e) {
    mostrarMensaje(QStringLiteral("Error de impresión %1\n%2").arg(e.numero()).arg(e.descripcion()), Icono::Critico, Botones::Aceptar,
                   QStringLiteral("Error"));
}

}  // namespace

// Unparsed text keeps the default: desde "3" with an empty hasta gives pages 3 to 999. A negative
// number parses and is left for ImprimirDetalle to reject.
Paginas PaginasPedidas(bool todas, const QString& desde, const QString& hasta) {
    Paginas p;
    if (todas) return p;
    bool ok = false;
    const int d = desde.trimmed().toInt(&ok);
    if (ok) p.desde = d;
    const int h = hasta.trimmed().toInt(&ok);
    if (ok) p.hasta = h;
    return p;
}

QString TextoIntervaloInvalido() {
    return QStringLiteral("Error de impresión %1\nIntervalo de páginas inválido.").arg(errinf::IntervaloPaginas);
}

// Both parts are zero-padded: month 3 and year 7 give "03/0007".
QString PedidoDetalle::periodo() const {
    return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(anio, 4, 10, QLatin1Char('0'));
}

QDate VencimientoDetalle(BaseDatos& bd, const TipoDetalle& tipo, Cuit cuit, int anio, int mes) {
    // The calendar key is year × 100 + month, and the last C.U.I.T. digit is taken with % 10. Only
    // the first ten characters are parsed as ISO, so an empty or unreadable result gives a null
    // QDate.
    const QString iso = BuscarVencimiento(bd, anio * 100 + mes, tipo.conceptoCalendario, int(cuit.numero() % 10));
    return QDate::fromString(iso.left(10), Qt::ISODate);
}

std::optional<FallaDetalle> ValidarDetalle(BaseDatos& bd, const TipoDetalle& tipo, const TextosDetalle& t) {
    // Los cuatro primeros controles y sus textos son los de las declaraciones del agente.
    if (const auto f = ddjjagente::ValidarDDJJ({t.cuit, t.anio, t.mes, t.vencimiento, 0.0})) {
        static const QHash<ddjjagente::CampoDDJJ, CampoDetalle> campos{{ddjjagente::CampoDDJJ::Cuit, CampoDetalle::Cuit},
                                                                       {ddjjagente::CampoDDJJ::Anio, CampoDetalle::Anio},
                                                                       {ddjjagente::CampoDDJJ::Mes, CampoDetalle::Mes},
                                                                       {ddjjagente::CampoDDJJ::Vencimiento, CampoDetalle::Vencimiento}};
        // A field missing from the map falls back to CampoDetalle::Cuit.
        return FallaDetalle{campos.value(f->campo, CampoDetalle::Cuit), f->texto};
    }
    // The fields already passed ValidarDDJJ, so the trimmed texts are taken to be numbers here.
    const int periodo = intercambio::PeriodoAgente(t.mes.trimmed().toInt(), t.anio.trimmed().toInt());
    const auto tipoDiskette = tipo.retenciones ? intercambio::TipoDiskette::Retenciones : intercambio::TipoDiskette::Percepciones;
    if (!intercambio::DeclaracionEmitida(bd, tipoDiskette, Cuit(t.cuit.toLongLong()), periodo))
        return FallaDetalle{CampoDetalle::Declaracion, tipo.sinDeclaracion};
    return std::nullopt;
}

TotalesRetenciones CalcularTotalesRetenciones(BaseDatos& bd, Cuit cuit, int anio, int mes) {
    // Los mismos que los de la declaración, sin pagado a cuenta y sin piso en cero.
    const auto d = ddjjretencion::CalcularTotales(bd, cuit, anio, mes, 0);
    // Unlike the declaration, there is no floor: impuesto 100, adicional 10 and retenciones 150
    // give a total of −40.
    return {d.impuesto, d.adicional, d.retenciones, Redondear(d.impuesto + d.adicional - d.retenciones)};
}

TotalesPercepciones CalcularTotalesPercepciones(BaseDatos& bd, Cuit cuit, int anio, int mes) {
    const auto d = ddjjpercepcion::CalcularTotales(bd, cuit, anio, mes, 0);
    // general is impuesto plus adicional, rounded; the totals are computed with a zero
    // pay-on-account amount.
    return {Redondear(d.impuesto + d.adicional), d.adicional};
}

bool RecrearConsultaDetalle(BaseDatos& bd, const TipoDetalle& tipo, const PedidoDetalle& p) {
    QString sql;
    if (tipo.retenciones) {
        // Totals are computed once, before the SQL is built, so every row of both branches carries
        // identical literals.
        const QString totales = totalesRetenciones(CalcularTotalesRetenciones(bd, p.cuit, p.anio, p.mes));
        // Per-ton rows and the rest are merged and sorted on the formatted nRet text. That text
        // matches numeric order only while the prefix keeps two digits.
        sql = seleccionRetenciones(p, totales, true) + QStringLiteral(" UNION ALL ") + seleccionRetenciones(p, totales, false) +
              QStringLiteral(" ORDER BY nRet");
    } else {
        sql = seleccionPercepciones(p, CalcularTotalesPercepciones(bd, p.cuit, p.anio, p.mes)) +
              QStringLiteral(" ORDER BY x.FecPer, x.cTipoComp, x.cComp");
    }
    // Alcanza con saber si hay una fila; las demás las lee el motor.
    const bool hay = !bd.filas(QStringLiteral("SELECT 1 FROM (") + sql + QStringLiteral(") LIMIT 1")).isEmpty();
    // With no records the stored query becomes the zero row, so the report still prints the agent
    // header.
    retenciones::RecrearConsulta(bd, tipo.consulta, hay ? sql : filaEnCero(tipo, p));
    return hay;
}

bool ImprimirDetalle(BaseDatos& bd, const TipoDetalle& tipo, const PedidoDetalle& p, SalidaCopias& salida, ErrorInforme* error) {
    // The page range is checked before anything touches the database, so a bad range leaves the
    // stored query as it was.
    if (p.paginas.hasta < p.paginas.desde || p.paginas.desde < 1) {
        mostrarMensaje(TextoIntervaloInvalido(), Icono::Critico, Botones::Aceptar, QStringLiteral("Error"));
        return false;
    }
    try {
        // An empty month only shows an informational notice; control falls through and the zero
        // row is still printed.
        if (!RecrearConsultaDetalle(bd, tipo, p))
            mostrarMensaje(QStringLiteral("El contribuyente (%1)\nno emitió %2 en el período: %3").arg(p.razonSocial, tipo.registros, p.periodo()),
                           Icono::Informacion, Botones::Aceptar, tipo.titulo);
    } catch (const ErrorNumerado& e) {
        // A numbered database error stops here, before any copy is produced.
        avisarError(e);
        return false;
    }
    TrabajoInforme trabajo;
    trabajo.plantilla = tipo.plantilla;
    trabajo.consulta = tipo.consulta;
    trabajo.primeraPagina = p.paginas.desde;
    trabajo.ultimaPagina = p.paginas.hasta;
    DatosCopia datos;
    datos.titulo = tipo.titulo;
    datos.formulario = tipo.formulario;
    datos.contribuyente = p.cuit.conGuiones();
    return retenciones::MandarCopias(bd, salida, trabajo, datos, tipo.copias,
                                     [](const QString& copia, TrabajoInforme& t) {
                                         // Each copy gets one formula naming its recipient, taken
                                         // in the order of tipo.copias.
                                         t.formulas = {QStringLiteral("Destinatario='%1'").arg(copia)};
                                         return true;
                                     },
                                     error);
}

// ------------------------------------------------------------------ pagos a cuenta

QList<AgentePagos> AgentesConPagosHabilitados(BaseDatos& bd) {
    QList<AgentePagos> r;
    // The list keeps the order returned by intercambio::HabilitadosPagosACuenta.
    for (const intercambio::HabilitadoPagos& h : intercambio::HabilitadosPagosACuenta(bd)) r.append({h.cuit, h.razonSocial, h.periodo});
    return r;
}

QString TextoPeriodoAgente(qint64 periodo) {
    // Period is month × 10000 + year, so 70045 gives "07/0045".
    return QStringLiteral("%1/%2").arg(periodo / 10000, 2, 10, QLatin1Char('0')).arg(periodo % 10000, 4, 10, QLatin1Char('0'));
}

bool RecrearConsultaPagos(BaseDatos& bd, Cuit cuit, qint64 periodo, const QString& vencimiento) {
    // A month outside 1–12 returns false without rebuilding Q370. The caller then reports "No hay
    // registros."
    const int mes = int(periodo / 10000), anio = int(periodo % 10000);
    if (mes < 1 || mes > 12) return false;
    // The same FROM/WHERE text feeds both the sum and the listing, so the embedded total always
    // matches the rows listed. nPeriPCta <> 0 keeps only agents that are still enabled.
    const QString desde = QStringLiteral(" FROM ") + desdeAgente() + QStringLiteral("INNER JOIN [8264PagCta] g ON g.nCuit = c.nCuit WHERE ") +
                          condicionAgente(cuit) + QStringLiteral(" AND p.nPeriPCta <> 0 AND ") + entre(QStringLiteral("g.FecFact"), anio, mes);
    // El total del listado y el período como texto van en cada fila, como los totales de los otros detalles.
    const double total = Redondear(bd.escalar(QStringLiteral("SELECT IFNULL(SUM(g.nImpuesto), 0)") + desde).toDouble());
    const QString sql =
        QStringLiteral("SELECT c.cTipoCont, p.nPeriPCta, c.nCuit, c.cRazSoc, c.cNomCalle, c.nNroDom, c.cPisoDom, c.cDeptoDom, c.cBarrioDom, "
                       "l.cNomLoc, l.nCodPost, l.cNomProv, g.cNombre, g.nTipDocum, g.nDocum, g.cTipFact, g.cFact, g.FecFact, g.cMarca, "
                       "g.cModelo, g.nImpuesto, %1 AS FechaVencimiento, %2 AS TotalImpuesto, %3 AS Periodo")
            .arg(lit(vencimiento), lit(FormatoImporte(total)), lit(TextoPeriodoAgente(periodo))) +
        desde + QStringLiteral(" ORDER BY g.FecFact, g.cTipFact, g.cFact");
    retenciones::RecrearConsulta(bd, QStringLiteral("Q370"), sql);
    // The check reads the rebuilt Q370 itself, so it sees exactly what the report will print.
    return !bd.filas(QStringLiteral("SELECT 1 FROM Q370 LIMIT 1")).isEmpty();
}

bool ImprimirDetallePagos(BaseDatos& bd, const AgentePagos& agente, const QString& vencimiento, SalidaCopias& salida, ErrorInforme* error) {
    try {
        if (!RecrearConsultaPagos(bd, agente.cuit, agente.periodo, vencimiento)) {
            mostrarMensaje(QStringLiteral("No hay registros."), Icono::Informacion, Botones::Aceptar, kTituloPagosACuenta);
            return false;
        }
    } catch (const ErrorNumerado& e) {
        // The message is the numbered error box followed by the action name «Imprimir».
        mostrarMensaje(cuadroErrorNumero(e.numero(), e.descripcion()) + QStringLiteral("«Imprimir»"), Icono::Critico, Botones::Aceptar,
                       kTituloPagosACuenta);
        return false;
    }
    TrabajoInforme trabajo;
    trabajo.plantilla = kPlantillaPagosACuenta;
    trabajo.consulta = QStringLiteral("Q370");
    DatosCopia datos;
    datos.titulo = kTituloPagosACuenta;
    datos.formulario = QStringLiteral("Detalle pagos a cuenta");
    datos.contribuyente = agente.cuit.conGuiones();
    // The copy is labelled with the period, slash replaced by dash, e.g. "07-0045".
    datos.copia = TextoPeriodoAgente(agente.periodo).replace(QLatin1Char('/'), QLatin1Char('-'));
    const ErrorInforme e = salida.copia(bd, trabajo, datos);
    // The caller's error is written only when there is an error and a pointer was given.
    if (e.hay() && error) *error = e;
    return !e.hay();
}

// ------------------------------------------------------------------ lista de certificados

QList<Certificado> LeerCertificados(BaseDatos& bd, Cuit agente) {
    QList<Certificado> r;
    // `IS NULL` is spelled out because `cCodComp <> 'A'` alone is not true for NULL in SQL, and
    // such certificates would otherwise be dropped.
    const auto filas = bd.filas(QStringLiteral("SELECT nRet, FecRet, nCuit3, cRazSoc, nImpuesto, cCodComp, nImpEvo, nImpCheq FROM [8264Reten] "
                                               "WHERE nCuit = ? AND (cCodComp <> 'A' OR cCodComp IS NULL) ORDER BY nRet"),
                                {agente.columna()});
    for (const QVariantList& f : filas)
        r.append({qint64(f[0].toDouble()), QDate::fromString(f[1].toString().left(10), Qt::ISODate), Cuit::deColumna(f[2]), f[3].toString(),
                  f[4].toDouble(), f[5].toString(), f[6].toDouble(), f[7].toDouble()});
    return r;
}

QString EstadoAlImprimir(const Certificado& c) {
    // Any cash or cheque amount, or a state that is already "B", gives "B"; everything else
    // becomes "C".
    return c.cheque != 0 || c.efectivo != 0 || c.estado == retenciones::kEstadoConPago ? retenciones::kEstadoConPago
                                                                                         : retenciones::kEstadoSinPago;
}

bool ImprimirComprobante(BaseDatos& bd, Cuit agente, const Certificado& c, SalidaCopias& salida, ErrorInforme* error) {
    const bool salio = retenciones::ImprimirRetencion(bd, agente, c.numero, salida, error);
    // La impresión del certificado deja el estado de su formulario; la lista conserva además el "B" de
    // uno ya impreso con los datos del pago.
    if (!salio || salida.vistaPrevia()) return salio;
    // The state is written with "cmdImprimir" as the origin name.
    return retenciones::MarcarEstado(bd, agente, c.numero, EstadoAlImprimir(c), QStringLiteral("cmdImprimir"));
}

}  // namespace rvx::listados
