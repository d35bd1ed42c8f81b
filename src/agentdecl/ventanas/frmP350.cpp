/*
 * Retention-detail dialog: the shared detail dialog set to kDetalleRetenciones.
 */
#include "agentdecl/ventanas/frmP350.h"

namespace rvx {

frmP350::frmP350(QWidget* padre) : DialogoDetalle(QStringLiteral("frmP350"), listados::kDetalleRetenciones, kTemaAyuda, padre) {}

}  // namespace rvx
