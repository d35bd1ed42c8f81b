#pragma once
// Una vez que la ventana principal está a la vista, el chequeo rápido de la base corre en otro hilo; si
// encuentra daños, lo dice una vez y ofrece la reparación. El usuario puede seguir trabajando.
class QString;

namespace rvx {

class MDIfrmPpal;

void verificarEnSegundoPlano(MDIfrmPpal& principal);

// El aviso de daños; si el usuario acepta, "Reparar..." del menú (con su pregunta de siempre).
void avisarBaseDanada(MDIfrmPpal& principal, const QString& danos);

}  // namespace rvx
