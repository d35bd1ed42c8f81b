#pragma once
// Importes escritos en letras para los formularios impresos (declaraciones, certificados, volantes).
// La redacción es la de siempre de los formularios, no la de la gramática: "Un mil", "millon" sin
// tilde, "dieciseis", "veintiun"; hay que producirla tal cual.
#include <QString>
#include <QtGlobal>

namespace rvx {

// Centavos enteros de un importe, redondeando al centavo más cercano y alejándose de cero en la mitad.
// Se redondea la escritura decimal más corta del número (la que ve el usuario), no su valor binario:
// 2,675 da 268 aunque el double guardado sea 2,67499999...
qint64 ImporteEnCentavos(double importe);

// Importe de 0 a 999.999.999.999,99 en letras: empieza con mayúscula y termina en punto.
// 1234,56 da "Un mil doscientos treinta y cuatro con cincuenta y seis centavos."
// Fuera de ese rango el resultado no tiene sentido: se toma el valor absoluto y se topa en el máximo.
QString ImporteEnLetras(double importe);

}  // namespace rvx
