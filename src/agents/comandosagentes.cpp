#include "agents/comandosagentes.h"

#include <QRegularExpression>

#include "agents/certificados.h"
#include "common/impresion.h"

namespace rvx {

namespace {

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
        static const QRegularExpression forma(QStringLiteral("^(\\d{2})-(\\d{6})$"));
        const auto m = forma.match(opciones.value(kNumero).trimmed());
        if (!m.hasMatch()) {
            error << "Número de comprobante inválido: se escribe SS-NNNNNN.\nUso: rvx-varno " << uso() << "\n";
            return 2;
        }
        const qint64 numero = retenciones::NumeroRetencion(m.captured(1).toInt(), m.captured(2).toInt());
        ErrorInforme e;
        if (!retenciones::ImprimirRetencion(bd, *cuit, numero, salida, &e)) {
            if (e.hay()) error << textoErrorImpresion(e) << "\n";
            return 1;
        }
        return 0;
    }
};

}  // namespace

void registrarComandosAgentes() {
    auto& r = RegistroComandos::instancia();
    if (r.buscar(QStringLiteral("imprimir retencion"))) return;
    r.registrar(std::make_unique<ImprimirRetencion>());
}

}  // namespace rvx
