/*
 * Registers four command-line orders for agents and parses their options before calling the same
 * functions the windows use: printing a retention certificate, closing a period, printing a
 * pay-on-account voucher, and enabling or disabling payments on account. The printing orders
 * override opcionesFormulario and imprimir and receive the SalidaCopias to print into. The other
 * two work in trabajar with plain output streams. Bad options always end with exit code 2 after
 * the message and the usage line. CerrarPeriodo and HabilitarPagosACuenta return 1 on failure and
 * 0 on success, while the printing orders leave the exit code to resultadoImpresion.
 */
#include "agents/comandosagentes.h"

#include <QRegularExpression>

#include "agents/certificados.h"
#include "agents/cierre.h"
#include "agents/pagosacuenta.h"
#include "core/errorbd.h"
#include "core/textoserror.h"
#include "common/impresion.h"
#include "core/basedatos.h"

namespace rvx {

namespace {

// These option names are shared by several orders, so --cuit and --periodo are spelled the same in
// each.
const QString kCuit = QStringLiteral("--cuit");
const QString kNumero = QStringLiteral("--numero");

// Imprime el certificado como el botón "Imprimir": en el PDF las copias del papel y el estado "B" o
// "C"; con --vista-previa, la copia de la vista previa sin cambiar nada.
class ImprimirRetencion : public ComandoImprimir {
public:
    QString nombre() const override { return QStringLiteral("imprimir retencion"); }
    QString descripcion() const override { return QStringLiteral("imprime el certificado de retención S.I. 2213 o S.I. 2214"); }

protected:
    QList<Opcion> opcionesFormulario() const override {
        return {Opcion{kCuit, QStringLiteral("CUIT"), true}, Opcion{kNumero, QStringLiteral("SS-NNNNNN"), true}};
    }

    int imprimir(BaseDatos& bd, const Opciones& opciones, SalidaCopias& salida, QTextStream& error) override {
        const auto cuit = cuitDeOpcion(opciones.value(kCuit));
        if (!cuit) {
            error << "C.U.I.T. inválido.\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        // The number must be exactly two digits, a dash and six digits after trimming, so
        // "07-001234" gives 7 and 1234 to NumeroRetencion.
        static const QRegularExpression forma(QStringLiteral("^(\\d{2})-(\\d{6})$"));
        const auto m = forma.match(opciones.value(kNumero).trimmed());
        if (!m.hasMatch()) {
            error << "Número de comprobante inválido: se escribe SS-NNNNNN.\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        const qint64 numero = retenciones::NumeroRetencion(m.captured(1).toInt(), m.captured(2).toInt());
        ErrorInforme e;
        // e receives an error only when the output itself fails; resultadoImpresion turns that
        // error and the boolean result into the exit code.
        return resultadoImpresion(retenciones::ImprimirRetencion(bd, *cuit, numero, salida, &e), e, error);
    }
};

const QString kPeriodo = QStringLiteral("--periodo");
const QString kRetenciones = QStringLiteral("--retenciones");
const QString kPercepciones = QStringLiteral("--percepciones");
const QString kPagos = QStringLiteral("--pagos-a-cuenta");

// Cierra el período como "Aceptar" después de confirmar: pedirlo es la confirmación.
class CerrarPeriodo : public ComandoConBase {
public:
    QString nombre() const override { return QStringLiteral("cerrar-periodo"); }
    QString descripcion() const override {
        return QStringLiteral("borra las retenciones, percepciones o pagos a cuenta de un mes del agente");
    }
    QList<Opcion> opciones() const override {
        // Each class flag is optional on its own, but trabajar rejects the order unless at least
        // one is present.
        return ComandoConBase::opciones() << Opcion{kCuit, QStringLiteral("CUIT"), true} << Opcion{kPeriodo, QStringLiteral("MM/AAAA"), true}
                                          << Opcion{kRetenciones, QString(), false, true} << Opcion{kPercepciones, QString(), false, true}
                                          << Opcion{kPagos, QString(), false, true};
    }

protected:
    int trabajar(BaseDatos& bd, const Opciones& opciones, QTextStream& salida, QTextStream& error) override {
        const auto cuit = cuitDeOpcion(opciones.value(kCuit));
        const auto periodo = periodoDeOpcion(opciones.value(kPeriodo));
        const cierre::Clases clases{opciones.bandera(kRetenciones), opciones.bandera(kPercepciones), opciones.bandera(kPagos)};
        // The checks run in order: CUIT, then period, then at least one class, and the message
        // names only the first problem found.
        if (!cuit || !periodo || !clases.alguna()) {
            error << (!cuit ? "C.U.I.T. inválido." : !periodo ? "Período inválido: se escribe MM/AAAA." : "Tipo de cierre inválido.")
                  << "\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        const cierre::Conteos c = cierre::CerrarPeriodo(bd, *cuit, periodo->anio, periodo->mes, clases);
        // The counts are printed even when a class failed; a failed class counts 0.
        salida << "Retenciones: " << c.retenciones << "\nPercepciones: " << c.percepciones << "\nPagos a cuenta: " << c.pagos << "\n";
        // 1 tells the caller that some class failed and kept its rows.
        return c.completo ? 0 : 1;
    }
};

const QString kFactura = QStringLiteral("--factura");
const QString kDeshabilitar = QStringLiteral("--deshabilitar");

// El comprobante S.I. 2231 de un pago a cuenta guardado, como "Imprimir" (sin datos de cheque).
class ImprimirPagoACuenta : public ComandoImprimir {
public:
    QString nombre() const override { return QStringLiteral("imprimir pago-a-cuenta"); }
    QString descripcion() const override { return QStringLiteral("imprime el comprobante de pago a cuenta S.I. 2231"); }

protected:
    QList<Opcion> opcionesFormulario() const override {
        return {Opcion{kCuit, QStringLiteral("CUIT"), true}, Opcion{kFactura, QStringLiteral("T-NNNN-NNNNNNNN"), true}};
    }

    int imprimir(BaseDatos& bd, const Opciones& opciones, SalidaCopias& salida, QTextStream& error) override {
        const auto cuit = cuitDeOpcion(opciones.value(kCuit));
        // Only types 1 and 2 are accepted, the two rows RecrearFacturas writes. "1-0001-00000123"
        // passes type "1" and the twelve digits "000100000123", which FacturaGuardada keeps
        // unchanged.
        static const QRegularExpression forma(QStringLiteral("^([12])-(\\d{4})-(\\d{8})$"));
        const auto m = forma.match(opciones.value(kFactura).trimmed());
        if (!cuit || !m.hasMatch()) {
            error << (!cuit ? "C.U.I.T. inválido." : "Factura inválida: se escribe T-NNNN-NNNNNNNN (tipo 1 o 2).")
                  << "\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        ErrorInforme e;
        // {} is an empty Cheque, so the voucher prints without cheque data.
        return resultadoImpresion(pagosacuenta::ImprimirPagoACuenta(bd, *cuit, m.captured(1), m.captured(2) + m.captured(3), {}, salida, &e), e,
                                  error);
    }
};

// Habilita los pagos a cuenta del agente desde un período, o los deshabilita.
class HabilitarPagosACuenta : public ComandoConBase {
public:
    QString nombre() const override { return QStringLiteral("pagos-a-cuenta"); }
    QString descripcion() const override { return QStringLiteral("habilita o deshabilita los pagos a cuenta de un agente"); }
    QList<Opcion> opciones() const override {
        // --periodo is not marked required because --deshabilitar replaces it.
        return ComandoConBase::opciones() << Opcion{kCuit, QStringLiteral("CUIT"), true} << Opcion{kPeriodo, QStringLiteral("MM/AAAA")}
                                          << Opcion{kDeshabilitar, QString(), false, true};
    }

protected:
    int trabajar(BaseDatos& bd, const Opciones& opciones, QTextStream&, QTextStream& error) override {
        const auto cuit = cuitDeOpcion(opciones.value(kCuit));
        const bool deshabilitar = opciones.bandera(kDeshabilitar);
        const auto periodo = periodoDeOpcion(opciones.value(kPeriodo));
        // Comparing deshabilitar with the presence of --periodo rejects both given together and
        // neither given. A period that is present but does not parse is rejected only when
        // enabling.
        if (!cuit || deshabilitar == opciones.contains(kPeriodo) || (!deshabilitar && !periodo)) {
            error << (!cuit ? "C.U.I.T. inválido." : "Indique --periodo MM/AAAA o --deshabilitar.") << "\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        try {
            // Both functions return false when the UPDATE touched no [8264ParAgen] row for the
            // CUIT.
            const bool hecho = deshabilitar ? pagosacuenta::DeshabilitarPagos(bd, *cuit)
                                            : pagosacuenta::HabilitarPagos(bd, *cuit, periodo->anio, periodo->mes);
            if (!hecho) {
                error << "El contribuyente no es agente.\n";
                return 1;
            }
        } catch (const ErrorBD& e) {
            // A database error prints its number and description and exits with 1.
            error << cuadroError(e.numero(), e.descripcion()) << "\n";
            return 1;
        }
        return 0;
    }
};

}  // namespace

void registrarComandosAgentes() {
    auto& r = RegistroComandos::instancia();
    // If the first order is already registered, the whole set is taken as present, so repeated
    // calls never register anything twice.
    if (r.buscar(QStringLiteral("imprimir retencion"))) return;
    r.registrar(std::make_unique<ImprimirRetencion>());
    r.registrar(std::make_unique<CerrarPeriodo>());
    r.registrar(std::make_unique<ImprimirPagoACuenta>());
    r.registrar(std::make_unique<HabilitarPagosACuenta>());
}

}  // namespace rvx
