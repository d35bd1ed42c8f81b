/*
 * Registers the command-line print orders for the retention and perception agent declarations.
 * Both orders use one class, built with its name, description, a TipoDDJJ and a print function.
 * Its imprimir method reads and checks the options, looks up the contributor, works out the due
 * date and the payment on account, and validates the result. Only then does it call the stored
 * function, and resultadoImpresion turns that outcome into the exit code. Registration checks
 * first whether the retention order already exists, so calling it again adds nothing.
 */
#include "agentdecl/comandosddjjagente.h"

#include "agentdecl/ddjjpercepcion.h"
#include "agentdecl/ddjjretencion.h"
#include "agents/retenciones.h"
#include "common/impresion.h"
#include "core/configuracion.h"

namespace rvx {

namespace {

// The option keys are shared by opcionesFormulario and imprimir, so the form that is declared and
// the keys that are read cannot drift apart.
const QString kCuit = QStringLiteral("--cuit");
const QString kPeriodo = QStringLiteral("--periodo");
const QString kPagoACuenta = QStringLiteral("--pago-a-cuenta");
const QString kRectificativa = QStringLiteral("--rectificativa");

// La declaración como la imprime la ventana: el PDF cuenta como el papel (registra el período); sin
// --pago-a-cuenta se toma lo que la ventana propone (en la de retención, los pagos de producción
// primaria del mes; en la de percepción, nada).
class ImprimirDDJJAgente : public ComandoImprimir {
public:
    using Impresion = bool (*)(BaseDatos&, ddjjagente::DatosDDJJ, SalidaCopias&, ErrorInforme*);
    ImprimirDDJJAgente(QString nombre, QString descripcion, const ddjjagente::TipoDDJJ& tipo, Impresion impresion)
        : nombre_(std::move(nombre)), descripcion_(std::move(descripcion)), tipo_(tipo), imprimir_(impresion) {}
    QString nombre() const override { return nombre_; }
    QString descripcion() const override { return descripcion_; }

protected:
    QList<Opcion> opcionesFormulario() const override {
        // --rectificativa has no value text because imprimir reads it as a flag through bandera(),
        // not as a value.
        return {Opcion{kCuit, QStringLiteral("CUIT"), true}, Opcion{kPeriodo, QStringLiteral("MM/AAAA"), true},
                Opcion{kPagoACuenta, QStringLiteral("IMPORTE")}, Opcion{kRectificativa, QString(), false, true}};
    }

    int imprimir(BaseDatos& bd, const Opciones& opciones, SalidaCopias& salida, QTextStream& error) override {
        const auto cuit = cuitDeOpcion(opciones.value(kCuit));
        const auto periodo = periodoDeOpcion(opciones.value(kPeriodo));
        std::optional<double> pago;
        if (opciones.contains(kPagoACuenta)) pago = importeDeOpcion(opciones.value(kPagoACuenta));
        // Exit code 2 means a usage error: a bad CUIT, a bad period, or --pago-a-cuenta given with
        // an amount that won't parse. Leaving --pago-a-cuenta out is allowed. The chained
        // conditional reports only the first failure, checked in the order CUIT, period, amount.
        if (!cuit || !periodo || (opciones.contains(kPagoACuenta) && !pago)) {
            error << (!cuit ? "C.U.I.T. inválido." : !periodo ? "Período inválido: se escribe MM/AAAA." : "Importe inválido.")
                  << "\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        ddjjagente::DatosDDJJ d;
        d.cuit = *cuit;
        d.anio = periodo->anio;
        d.mes = periodo->mes;
        d.rectificativa = opciones.bandera(kRectificativa);
        const auto nombre = retenciones::NombreContribuyente(bd, d.cuit);
        // Exit code 1 means the arguments were well formed but the data rejects them; here the
        // CUIT is not in the database.
        if (!nombre) {
            error << "Contribuyente inexistente.\n";
            return 1;
        }
        d.razonSocial = *nombre;
        d.vencimiento = ddjjagente::VencimientoDDJJ(bd, tipo_, d.cuit, d.anio, d.mes);
        // An explicit amount always wins, even 0. Without one, only types with produccionPrimaria
        // read the month's payments from the profile section. Otherwise pagoACuenta keeps the
        // default from DatosDDJJ.
        if (pago)
            d.pagoACuenta = *pago;
        else if (tipo_.produccionPrimaria)
            d.pagoACuenta = ddjjagente::PagosProduccionPrimaria(leerPerfil(kSeccionPerfil, kClaveProduccion), d.cuit, d.anio, d.mes);
        // Validation takes the fields as text (CUIT digits, year and month as plain numbers), and
        // its failure text is written out as is with exit code 1.
        const auto falla = ddjjagente::ValidarDDJJ({d.cuit.digitos(), QString::number(d.anio), QString::number(d.mes), d.vencimiento,
                                                    d.pagoACuenta});
        if (falla) {
            error << falla->texto << "\n";
            return 1;
        }
        ErrorInforme e;
        return resultadoImpresion(imprimir_(bd, d, salida, &e), e, error);
    }

private:
    QString nombre_;
    QString descripcion_;
    // This holds a reference to the type object given at construction, so that object must outlive
    // the registered command.
    const ddjjagente::TipoDDJJ& tipo_;
    Impresion imprimir_;
};

}  // namespace

void registrarComandosDeclaracionesAgente() {
    auto& r = RegistroComandos::instancia();
    // The retention order stands for both: if it is found, neither order is registered again.
    if (r.buscar(QStringLiteral("imprimir ddjj-retencion"))) return;
    r.registrar(std::make_unique<ImprimirDDJJAgente>(QStringLiteral("imprimir ddjj-retencion"),
                                                     QStringLiteral("imprime la declaración jurada del agente de retención S.I. 2211"),
                                                     ddjjretencion::kDDJJRetencion, &ddjjretencion::ImprimirDDJJRetencion));
    r.registrar(std::make_unique<ImprimirDDJJAgente>(QStringLiteral("imprimir ddjj-percepcion"),
                                                     QStringLiteral("imprime la declaración jurada del agente de percepción S.I. 2221"),
                                                     ddjjpercepcion::kDDJJPercepcion, &ddjjpercepcion::ImprimirDDJJPercepcion));
}

}  // namespace rvx
