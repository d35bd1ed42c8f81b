#include "agents/cierre.h"

#include <QDate>

#include "core/basedatos.h"
#include "core/copias.h"
#include "core/errorbd.h"
#include "core/mensajes.h"

namespace rvx::cierre {

const QString kTituloCierre = QStringLiteral("Cierre de Períodos");

namespace {

// Borra en su propio tramo de la transacción del cierre las filas del agente cuyo campo de fecha cae en
// el mes; si algo falla se deshace lo de esa clase y se avisa con el nombre de la operación.
void avisarError(const ErrorBD& e, const QString& operacion) {
    mostrarMensaje(QStringLiteral("Número de error: %1\n%2\n%3").arg(e.numero()).arg(e.descripcion(), operacion), Icono::Exclamacion,
                   Botones::Aceptar, kTituloCierre);
}

int borrarDelMes(BaseDatos& bd, const QString& tabla, const QString& campoFecha, const QString& operacion, Cuit agente, int anio,
                 int mes, bool& completo) {
    const QDate primero(anio, mes, 1);
    try {
        Transaccion t(bd);
        const int n = bd.ejecutar(QStringLiteral("DELETE FROM [%1] WHERE nCuit = ? AND %2 BETWEEN ? AND ?").arg(tabla, campoFecha),
                                  {agente.columna(), primero.toString(Qt::ISODate), primero.addMonths(1).addDays(-1).toString(Qt::ISODate)});
        t.confirmar();
        return n;
    } catch (const ErrorBD& e) {
        avisarError(e, operacion);
        completo = false;
        return 0;
    }
}

}  // namespace

QString TextoConfirmacion(const Clases& clases, int anio, int mes) {
    QString s = QStringLiteral("Esta operación eliminará todos los comprobantes seleccionados: \n");
    if (clases.retenciones) s += QStringLiteral("-. Retenciones\n");
    if (clases.percepciones) s += QStringLiteral("-. Percepciones\n");
    if (clases.pagos) s += QStringLiteral("-. Pagos a Cuenta\n");
    s += QStringLiteral("del período (%1/%2). \n").arg(mes, 2, 10, QLatin1Char('0')).arg(anio);
    s += QStringLiteral("Asegúrese de haber emitido antes las DDJJ, planillas de detalles y generado los diskettes.\n");
    return s + QStringLiteral("¿Está seguro de cerrar el período?");
}

QString TextoResultado(const Conteos& c) {
    return QStringLiteral("Se eliminaron:\n%1 Retenciones,\n%2 Percepciones y\n%3 Pagos a cuenta.\n")
        .arg(c.retenciones)
        .arg(c.percepciones)
        .arg(c.pagos);
}

Conteos CerrarPeriodo(BaseDatos& bd, Cuit agente, int anio, int mes, const Clases& clases) {
    Conteos c;
    if (!CopiarAntesDeTrabajar(bd)) {
        c.completo = false;
        return c;
    }
    // El cierre se confirma entero de una vez: un corte a la fuerza a mitad de camino no deja un mes con
    // las retenciones borradas y las percepciones todavía ahí.
    try {
        Transaccion todo(bd);
        if (clases.retenciones)
            c.retenciones = borrarDelMes(bd, QStringLiteral("8264Reten"), QStringLiteral("FecRet"), QStringLiteral("CerrarRetenciones"), agente,
                                         anio, mes, c.completo);
        if (clases.percepciones)
            c.percepciones = borrarDelMes(bd, QStringLiteral("8264Percep"), QStringLiteral("FecPer"), QStringLiteral("CerrarPercepciones"),
                                          agente, anio, mes, c.completo);
        if (clases.pagos)
            c.pagos = borrarDelMes(bd, QStringLiteral("8264PagCta"), QStringLiteral("FecFact"), QStringLiteral("CerrarPagosACuenta"), agente,
                                   anio, mes, c.completo);
        todo.confirmar();
    } catch (const ErrorBD& e) {
        avisarError(e, QStringLiteral("CerrarPeriodo"));
        return Conteos{0, 0, 0, false};
    }
    return c;
}

}  // namespace rvx::cierre
