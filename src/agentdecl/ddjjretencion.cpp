#include "agentdecl/ddjjretencion.h"

#include "agents/certificados.h"
#include "common/codigos.h"
#include "common/letras.h"
#include "core/basedatos.h"
#include "core/errornumerado.h"
#include "core/mensajes.h"
#include "core/textoserror.h"
#include "settings/calendario.h"

namespace rvx::ddjjretencion {

using namespace ddjjagente;

const TipoDDJJ kDDJJRetencion{QStringLiteral("DDJJ Agente de Retención"),
                              QStringLiteral("211"),
                              QStringLiteral("SI2211"),
                              QStringLiteral("Formulario S.I. 2211"),
                              conceptocal::DDJJAgenteRetencion,
                              QStringLiteral("crppsi2211.rpt"),
                              QStringLiteral("Q320Prev"),
                              QStringLiteral("Q320"),
                              QStringLiteral("nPeriRet"),
                              QStringLiteral("nCodEstR"),
                              {QStringLiteral("P/ RVX"), QStringLiteral("P/ Agente Retención")}};

namespace {

QString lit(const QVariant& v) { return BaseDatos::literal(v); }

QDate primerDia(int anio, int mes) { return QDate(anio, mes, 1); }
QDate ultimoDia(int anio, int mes) { return primerDia(anio, mes).addMonths(1).addDays(-1); }

// Las retenciones del mes del agente (directo) con un concepto de retención, sin las anuladas.
QString retencionesDelMes(Cuit cuit, int anio, int mes) {
    return QStringLiteral("FROM [8264Con] c INNER JOIN [8264ParAgen] p ON p.nCuit = c.nCuit "
                          "INNER JOIN [8264Reten] r ON r.nCuit = c.nCuit "
                          "INNER JOIN [8264Conceptos] k ON k.nCodCptoRP = r.nCodConcepto "
                          "LEFT JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc ") +
           QStringLiteral("WHERE c.nCuit = %1 AND c.cTipoCont = 'D' AND k.cTipoConcepto = 'R' "
                          "AND (r.cCodComp <> 'A' OR r.cCodComp IS NULL) AND r.FecRet BETWEEN %2 AND %3 ")
               .arg(lit(cuit.numero()), lit(primerDia(anio, mes)), lit(ultimoDia(anio, mes)));
}

const QString kAgente = QStringLiteral("c.cRazSoc, c.nCuit, p.nPeriRet, c.cNomCalle, c.nNroDom, c.cPisoDom, c.cDeptoDom, "
                                       "c.cBarrioDom, l.cNomLoc, l.cNomProv, l.nCodPost, ");

// Las columnas fijas de cada línea.
QString constantes(const DatosDDJJ& d, const Totales& t, const QString& letras) {
    const QStringList v{
        lit(ImporteDDJJ(t.impuesto)) + QStringLiteral(" AS TotalImpuestos"),
        lit(ImporteDDJJ(t.adicional)) + QStringLiteral(" AS Adicional"),
        lit(ImporteDDJJ(t.retenciones)) + QStringLiteral(" AS Retenciones"),
        lit(ImporteDDJJ(t.total)) + QStringLiteral(" AS Total"),
        lit(letras) + QStringLiteral(" AS TotalLetras"),
        lit(d.vencimiento.toString(QStringLiteral("dd/MM/yyyy"))) + QStringLiteral(" AS FechaVencimiento"),
        lit(d.rectificativa ? QStringLiteral("Rectificativa") : QStringLiteral("Original")) + QStringLiteral(" AS Original"),
        lit(d.periodo()) + QStringLiteral(" AS PeriodoFiscal"),
        lit(d.cheque) + QStringLiteral(" AS NroBanco"),
        lit(d.banco) + QStringLiteral(" AS Banco"),
        lit(d.localidad) + QStringLiteral(" AS Localidad"),
        lit(ImporteDDJJ(t.pagoACuenta)) + QStringLiteral(" AS PagoACuenta"),
        lit(d.fechaCheque.isValid() ? d.fechaCheque.toString(QStringLiteral("dd/MM/yyyy")) : QString()) + QStringLiteral(" AS FechaCheque"),
        LiteralCode128(CodigoBarrasDDJJ(kDDJJRetencion, d, t.total)) + QStringLiteral(" AS BarCode")};
    return v.join(QStringLiteral(", "));
}

void crearPrevia(BaseDatos& bd, const DatosDDJJ& d, const Totales& t) {
    const QString desde = retencionesDelMes(d.cuit, d.anio, d.mes);
    const QString fijas = constantes(d, t, ImporteEnLetras(t.total));
    const QString sql =
        QStringLiteral("SELECT ") + kAgente +
        QStringLiteral("r.nCantUnit AS nCantUnit, SUM(r.nImpuesto) AS Impuesto, r.nCodConcepto AS nCodConcepto, k.cNomConcepto, "
                       "SUM(r.nValor) AS nValor, ") +
        fijas + QLatin1Char(' ') + desde + QStringLiteral("AND r.nCodConcepto <> 22 GROUP BY r.nCodConcepto, r.nCantUnit ") +
        QStringLiteral("UNION ALL SELECT ") + kAgente +
        QStringLiteral("0.0 AS nCantUnit, SUM(r.nImpuesto) AS Impuesto, r.nCodConcepto AS nCodConcepto, k.cNomConcepto, "
                       "SUM(r.nValor) AS nValor, ") +
        fijas + QLatin1Char(' ') + desde + QStringLiteral("AND r.nCodConcepto = 22 GROUP BY r.nCodConcepto ") +
        QStringLiteral("ORDER BY nCodConcepto, nCantUnit");
    retenciones::RecrearConsulta(bd, kDDJJRetencion.consultaPrevia, sql);
}

// La declaración en cero: una línea con los datos del agente.
void crearPreviaEnCero(BaseDatos& bd, const DatosDDJJ& d, const Totales& t) {
    const QString sql = QStringLiteral("SELECT ") + kAgente +
                        QStringLiteral("0.0 AS NCANTUNIT, 0.0 AS Impuesto, 0 AS nCodConcepto, '---' AS cNomConcepto, 0 AS nValor, ") +
                        constantes(d, t, QStringLiteral("Cero con cero centavos.")) +
                        QStringLiteral(" FROM [8264Con] c INNER JOIN [8264ParAgen] p ON p.nCuit = c.nCuit "
                                       "LEFT JOIN [8264Loca] l ON l.nCodLoc = c.nCodLoc WHERE c.nCuit = %1 AND c.cTipoCont = 'D'")
                            .arg(lit(d.cuit.numero()));
    retenciones::RecrearConsulta(bd, kDDJJRetencion.consultaPrevia, sql);
}

QList<Linea> leerLineas(BaseDatos& bd) {
    QList<Linea> r;
    for (const auto& f : bd.filas(QStringLiteral("SELECT nCodConcepto, nCantUnit, Impuesto FROM Q320Prev")))
        r.append({f.value(0).toInt(), f.value(1).toDouble(), f.value(2).toDouble()});
    return r;
}

}  // namespace

Totales CalcularTotales(BaseDatos& bd, Cuit cuit, int anio, int mes, double pagoACuenta) {
    Totales t;
    const auto f = bd.filas(QStringLiteral("SELECT IFNULL(SUM(r.nImpuesto), 0), IFNULL(SUM(r.nAdicional), 0), "
                                           "IFNULL(SUM(CASE WHEN r.cCodComp = 'B' THEN r.nImpuesto + IFNULL(r.nAdicional, 0) END), 0) ") +
                            retencionesDelMes(cuit, anio, mes));
    t.impuesto = Redondear(f.value(0).value(0).toDouble());
    t.adicional = Redondear(f.value(0).value(1).toDouble());
    t.retenciones = Redondear(f.value(0).value(2).toDouble());
    t.pagoACuenta = Redondear(pagoACuenta);
    t.total = std::max(0.0, Redondear(t.impuesto + t.adicional - t.retenciones - t.pagoACuenta));
    return t;
}

QString TextoPDF417(const DatosDDJJ& d, const QList<Linea>& lineas, const Totales& t) {
    QString s = CabeceraPDF417DDJJ(kDDJJRetencion, d);
    for (int i = 0; i < kMaximoLineas; ++i) {
        if (i < lineas.size())
            s += Cifras(lineas[i].concepto, 3) + Centavos(lineas[i].impuesto, 11) + Centavos(lineas[i].cantUnit, 4);
        else
            s += QString(18, QLatin1Char('0'));
    }
    if (lineas.isEmpty())
        s += QString(44, QLatin1Char('0'));
    else
        s += Centavos(t.impuesto, 11) + Centavos(t.adicional, 11) + Centavos(t.retenciones, 11) + Centavos(t.total, 11);
    return s + Centavos(t.pagoACuenta, 11);
}

bool ImprimirDDJJRetencion(BaseDatos& bd, DatosDDJJ d, SalidaCopias& salida, ErrorInforme* error) {
    LimpiarChequeSinNumero(d);
    QList<Linea> lineas;
    Totales t;
    try {
        t = CalcularTotales(bd, d.cuit, d.anio, d.mes, d.pagoACuenta);
        crearPrevia(bd, d, t);
        lineas = leerLineas(bd);
        if (lineas.size() > kMaximoLineas) {
            mostrarMensaje(QStringLiteral("Impresión cancelada.\nTiene cargado más de 10 códigos de conceptos."), Icono::Informacion,
                           Botones::Aceptar, QStringLiteral("Atención"));
            return false;
        }
        if (lineas.isEmpty()) {
            mostrarMensaje(QStringLiteral("El contribuyente (%1)\nno emitió retenciones en el período: %2").arg(d.razonSocial, d.periodo()),
                           Icono::Informacion, Botones::Aceptar, kDDJJRetencion.titulo);
            d.pagoACuenta = 0;
            t = Totales{};
            crearPreviaEnCero(bd, d, t);
            lineas = leerLineas(bd);
        }
        retenciones::RecrearConsulta(bd, kDDJJRetencion.consulta,
                         QStringLiteral("SELECT Q320Prev.*, PDF.PDFCode FROM Q320Prev, PDF WHERE PDF.nCuit=Q320Prev.nCuit"));
    } catch (const ErrorNumerado&) {
        mostrarMensaje(QStringLiteral("El contribuyente no realizó retenciones en el período %1.").arg(d.periodo()), Icono::Critico,
                       Botones::Aceptar, kDDJJRetencion.titulo);
        return false;
    }
    if (!CodificarPDF417(TextoPDF417(d, lineas, t))) {
        mostrarMensaje(cuadroError(ultimoErrorPDF417(), ultimaDescripcionPDF417()) + QStringLiteral("\n=> GenerarCodigoPDF"));
        return false;
    }
    if (!GenerarImagenPDF(bd, d.cuit.digitos())) return false;
    return ImprimirCopiasDDJJ(bd, kDDJJRetencion, d, salida, error);
}

}  // namespace rvx::ddjjretencion
