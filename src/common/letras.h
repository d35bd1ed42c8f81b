#pragma once
// Importes escritos en letras para los formularios impresos (declaraciones, certificados, volantes).
// La redacción es la de siempre de los formularios, no la de la gramática: "Un mil", "millon" sin
// tilde, "dieciseis", "veintiun"; hay que producirla tal cual.
#include <QString>

namespace rvx {

// Importe de 0 a 999.999.999.999,99 en letras, redondeado al centavo como en importes.h: empieza con mayúscula y termina en punto.
// 1234,56 da "Un mil doscientos treinta y cuatro con cincuenta y seis centavos."
// Fuera de ese rango el resultado no tiene sentido: se toma el valor absoluto y se topa en el máximo.
QString ImporteEnLetras(double importe);

}  // namespace rvx
