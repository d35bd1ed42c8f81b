#pragma once
// Piezas con que se arman todas las ventanas: campos, rótulos, datos de solo lectura, botones y
// grillas, cada uno con una sola regla de tamaño y aspecto. Los diálogos (dialogo.h) y los bloques
// compartidos (domicilio, actividades) se arman con ellas.
#include <QString>
#include <initializer_list>

#include "core/ventanas/twips.h"

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace rvx {

// Ancho de un control para tantos caracteres medios de su fuente, con el aire del marco.
int AnchoPara(const QWidget* w, int caracteres);

// Un campo de texto de "largo" caracteres como máximo, o con la máscara dada (entonces el largo es el
// de la máscara). Su ancho es el de "caracteres" (por omisión, largo + 1) y nunca menos que lo que
// ocupa la máscara escrita con cifras.
QLineEdit* Campo(QWidget* padre, const char* nombre, int largo, const QString& mascara = QString(), int caracteres = 0);

// Un dato que se muestra y no se escribe: con marco hundido y el alto de un campo, para que se lea
// como tal.
QLabel* Visor(QWidget* padre, const char* nombre, int caracteres);

// Un rótulo; con "campo", Alt + su letra subrayada lleva a ese campo.
QLabel* Rotulo(QWidget* padre, const QString& texto, const char* nombre = nullptr, QWidget* campo = nullptr);

// Un botón de órdenes del ancho común. Enter sobre él lo pulsa (Enter como Tab, dialogo.h); no se
// adueña de Enter como botón por omisión.
QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto);

// El botón "..." que abre un selector: no se alcanza con el teclado (para eso está su atajo).
QPushButton* BotonSelector(QWidget* padre, const char* nombre, const QString& ayuda);

// Una fila horizontal con los controles dados, juntos a la izquierda.
QHBoxLayout* Fila(std::initializer_list<QWidget*> controles, bool alFinalEstirar = true);

// Un rótulo (con Alt + su letra hacia el campo) y su campo, uno al lado del otro en la fila y la
// columna dadas de una cuadrícula; el campo queda en la columna siguiente.
void RotuloYCampo(QGridLayout* cuadricula, int fila, int columna, const QString& texto, const char* nombreRotulo, QWidget* campo);

// Una grilla de solo lectura: filas enteras, una a la vez, de alto fijo, con colores alternos; Tab
// sale de ella. Con filasVisibles > 0 su alto es el de esa cantidad de filas con el encabezado.
void PrepararGrilla(QTableView* grilla, int filasVisibles = 0);

}  // namespace rvx
