/*
 * Registers the command-line print orders for the detail listings: retentions, perceptions and
 * payments on account. ImprimirDetalle serves the first two and is built with the TipoDetalle of
 * each. It parses CUIT, period and an optional page range, finds the contributor and due date,
 * validates, and prints. ImprimirDetallePagos takes no period; it uses the agent's enabled period
 * and an optional due date. Both return 2 for usage errors, 1 for data errors, and otherwise what
 * resultadoImpresion gives.
 */
#include "agentdecl/comandoslistados.h"

#include <QDate>

#include "agentdecl/listados.h"
#include "agents/pagosacuenta.h"
#include "agents/retenciones.h"
#include "common/impresion.h"
#include "exchange/diskette.h"

namespace rvx {

namespace {

const QString kCuit = QStringLiteral("--cuit");
const QString kPeriodo = QStringLiteral("--periodo");
const QString kDesde = QStringLiteral("--desde");
const QString kHasta = QStringLiteral("--hasta");
const QString kVencimiento = QStringLiteral("--vencimiento");

// Un número de página escrito en la orden: solo cifras, de 1 a 999.
std::optional<int> paginaDeOpcion(const QString& texto) {
    // The text is trimmed and must convert fully. toInt accepts a leading '+', so that case is
    // rejected on its own. A leading '-' is already caught by n < 1. Examples: " 12 " gives 12;
    // "+3", "0" and "abc" give nullopt, as does any number above kUltimaPaginaPedible.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > listados::kUltimaPaginaPedible || texto.trimmed().startsWith(QLatin1Char('+'))) return std::nullopt;
    return n;
}

// El detalle como lo imprime su ventana, con el vencimiento del calendario. Sin --desde ni --hasta,
// todas las páginas.
class ImprimirDetalle : public ComandoImprimir {
public:
    ImprimirDetalle(QString nombre, QString descripcion, const listados::TipoDetalle& tipo)
        : nombre_(std::move(nombre)), descripcion_(std::move(descripcion)), tipo_(tipo) {}
    QString nombre() const override { return nombre_; }
    QString descripcion() const override { return descripcion_; }

protected:
    QList<Opcion> opcionesFormulario() const override {
        return {Opcion{kCuit, QStringLiteral("CUIT"), true}, Opcion{kPeriodo, QStringLiteral("MM/AAAA"), true},
                Opcion{kDesde, QStringLiteral("N")}, Opcion{kHasta, QStringLiteral("M")}};
    }

    int imprimir(BaseDatos& bd, const Opciones& opciones, SalidaCopias& salida, QTextStream& error) override {
        const auto cuit = cuitDeOpcion(opciones.value(kCuit));
        const auto periodo = periodoDeOpcion(opciones.value(kPeriodo));
        // A missing --desde or --hasta defaults to 1 or to kUltimaPaginaPedible, so with neither
        // the whole listing prints. An option that is present but invalid becomes nullopt and ends
        // as a usage error.
        const std::optional<int> desde = opciones.contains(kDesde) ? paginaDeOpcion(opciones.value(kDesde)) : std::optional<int>(1);
        const std::optional<int> hasta =
            opciones.contains(kHasta) ? paginaDeOpcion(opciones.value(kHasta)) : std::optional<int>(listados::kUltimaPaginaPedible);
        if (!cuit || !periodo || !desde || !hasta) {
            error << (!cuit ? "C.U.I.T. inválido." : !periodo ? "Período inválido: se escribe MM/AAAA." : "Página inválida: un número de 1 a 999.")
                  << "\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        listados::PedidoDetalle p;
        p.cuit = *cuit;
        p.anio = periodo->anio;
        p.mes = periodo->mes;
        // The range is passed on without checking that desde is not greater than hasta.
        p.paginas = {*desde, *hasta};
        const auto nombre = retenciones::NombreContribuyente(bd, p.cuit);
        if (!nombre) {
            error << "Contribuyente inexistente.\n";
            return 1;
        }
        p.razonSocial = *nombre;
        p.vencimiento = listados::VencimientoDetalle(bd, tipo_, p.cuit, p.anio, p.mes);
        // Unlike the declaration, this validation also gets the database and the detail type, and
        // it has no payment on account.
        const auto falla = listados::ValidarDetalle(bd, tipo_, {p.cuit.digitos(), QString::number(p.anio), QString::number(p.mes), p.vencimiento});
        if (falla) {
            error << falla->texto << "\n";
            return 1;
        }
        ErrorInforme e;
        return resultadoImpresion(listados::ImprimirDetalle(bd, tipo_, p, salida, &e), e, error);
    }

private:
    QString nombre_;
    QString descripcion_;
    const listados::TipoDetalle& tipo_;
};

// Los pagos a cuenta del período habilitado del agente; sin período habilitado, el aviso de la ventana.
class ImprimirDetallePagos : public ComandoImprimir {
public:
    QString nombre() const override { return QStringLiteral("imprimir detalle-pagos-a-cuenta"); }
    QString descripcion() const override { return QStringLiteral("imprime el detalle de pagos a cuenta del período habilitado del agente"); }

protected:
    QList<Opcion> opcionesFormulario() const override {
        return {Opcion{kCuit, QStringLiteral("CUIT"), true}, Opcion{kVencimiento, QStringLiteral("DD/MM/AAAA")}};
    }

    int imprimir(BaseDatos& bd, const Opciones& opciones, SalidaCopias& salida, QTextStream& error) override {
        const auto cuit = cuitDeOpcion(opciones.value(kCuit));
        std::optional<QDate> vencimiento;
        // The due date is optional, but if it is given it must be a valid DD/MM/AAAA date or the
        // order fails with exit 2.
        if (opciones.contains(kVencimiento)) vencimiento = fechaDeOpcion(opciones.value(kVencimiento));
        if (!cuit || (opciones.contains(kVencimiento) && !vencimiento)) {
            error << (!cuit ? "C.U.I.T. inválido." : "Fecha no válida.") << "\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        listados::AgentePagos agente;
        agente.cuit = *cuit;
        agente.periodo = pagosacuenta::PeriodoPagosHabilitado(bd, agente.cuit);
        // A period of 0 means the agent has no enabled period, and it gets the same notice the
        // window shows.
        if (agente.periodo == 0) {
            error << intercambio::kSinHabilitados << "\n";
            return 1;
        }
        // With no --vencimiento, an empty text goes to ImprimirDetallePagos.
        const QString texto = vencimiento ? vencimiento->toString(QStringLiteral("dd/MM/yyyy")) : QString();
        ErrorInforme e;
        return resultadoImpresion(listados::ImprimirDetallePagos(bd, agente, texto, salida, &e), e, error);
    }
};

}  // namespace

void registrarComandosListados() {
    auto& r = RegistroComandos::instancia();
    // Finding the retention-detail order means all three were already registered.
    if (r.buscar(QStringLiteral("imprimir detalle-retenciones"))) return;
    r.registrar(std::make_unique<ImprimirDetalle>(QStringLiteral("imprimir detalle-retenciones"),
                                                  QStringLiteral("imprime el detalle de retenciones S.I. 2212 de un mes declarado"),
                                                  listados::kDetalleRetenciones));
    r.registrar(std::make_unique<ImprimirDetalle>(QStringLiteral("imprimir detalle-percepciones"),
                                                  QStringLiteral("imprime el detalle de percepciones S.I. 2222 de un mes declarado"),
                                                  listados::kDetallePercepciones));
    // This order takes no constructor arguments; its name and description are fixed in the class.
    r.registrar(std::make_unique<ImprimirDetallePagos>());
}

}  // namespace rvx
