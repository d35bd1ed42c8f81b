/*
 * Perception-agent monthly return: the shared agent-return dialog, given kDDJJPercepcion and a
 * callback that passes the database, data and copy output to ImprimirDDJJPercepcion.
 */
#include "agentdecl/ventanas/frmp330.h"

#include "agentdecl/ddjjpercepcion.h"

namespace rvx {

frmp330::frmp330(QWidget* padre)
    : DialogoDDJJAgente(QStringLiteral("frmp330"), ddjjpercepcion::kDDJJPercepcion, kTemaAyuda,
                        [](BaseDatos& bd, const ddjjagente::DatosDDJJ& d, SalidaCopias& salida) {
                            return ddjjpercepcion::ImprimirDDJJPercepcion(bd, d, salida);
                        },
                        padre) {}

}  // namespace rvx
