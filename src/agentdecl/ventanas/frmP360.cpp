/*
 * Perception-detail dialog: the shared detail dialog set to kDetallePercepciones.
 */
#include "agentdecl/ventanas/frmP360.h"

namespace rvx {

frmP360::frmP360(QWidget* padre) : DialogoDetalle(QStringLiteral("frmP360"), listados::kDetallePercepciones, kTemaAyuda, padre) {}

}  // namespace rvx
