/*
 * The withholding agent's declaration dialog, which passes the withholding TipoDDJJ, help topic 24
 * and a print function that forwards to ImprimirDDJJRetencion.
 */
#include "agentdecl/ventanas/frmP320.h"

#include "agentdecl/ddjjretencion.h"

namespace rvx {

frmP320::frmP320(QWidget* padre)
    : DialogoDDJJAgente(QStringLiteral("frmP320"), ddjjretencion::kDDJJRetencion, kTemaAyuda,
                        [](BaseDatos& bd, const ddjjagente::DatosDDJJ& d, SalidaCopias& salida) {
                            return ddjjretencion::ImprimirDDJJRetencion(bd, d, salida);
                        },
                        padre) {}

}  // namespace rvx
