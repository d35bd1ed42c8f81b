#pragma once
// Los destinos de un informe: la vista previa, la impresora y un archivo PDF, con el
// mensaje "Error de impresión." cuando algo falla. El motor, sin ventanas, está en common/informes.h.
#include <QString>

#include "common/informes.h"

class QWidget;

namespace rvx {

enum class DestinoInforme {
    VistaPrevia = 0,  // ventana de vista previa en 0,0, maximizada, con el título de quien imprime
    Impresora = 1,    // la impresora predeterminada del sistema, o un PDF en la carpeta de impresiones
    ArchivoPDF = 2,   // un archivo PDF elegido (o el que se da en archivoPDF)
};

// Una ejecución: lo del motor (plantilla, consulta, fórmulas, páginas) y el destino.
struct PedidoInforme : TrabajoInforme {
    DestinoInforme destino = DestinoInforme::VistaPrevia;
    QString titulo;          // título del diálogo que imprime: el de la vista previa y el de los mensajes
    BaseDatos* bd = nullptr;  // nullptr: la base compartida del programa
    QString archivoPDF;      // para ArchivoPDF; vacío: se pregunta con el selector de archivos
    // Para el nombre del PDF de una copia impresa: "SI2301 - 20-12345678-6 - Para RVX.pdf".
    QString formulario;      // vacío: el nombre de la plantilla sin extensión
    QString contribuyente;   // CUIT o nombre; vacío: no va en el nombre
    QString copia;           // vacío: el valor de la fórmula Destinatario, si la plantilla la tiene
    QWidget* padre = nullptr;
};

// Número de la falla de un PDF pedido y cancelado por el usuario en el selector: no muestra mensaje.
constexpr int kImpresionCancelada = 20545;

// Prepara y muestra o imprime el informe, con el puntero de espera mientras lee. Devuelve 0 si
// salió; si no, muestra "Error de impresión." + salto + "Error Número: " + número + salto + texto
// (ícono crítico, título = pedido.titulo o el del programa) y devuelve el número.
// Impresora: sin impresora predeterminada, o con la clave "CarpetaPDF" de la sección
// "Configuracion" del perfil, la copia se escribe como PDF en esa carpeta (o en "Impresiones" de
// los documentos del usuario) y un mensaje dice dónde.
int imprimirInforme(const PedidoInforme& pedido);

// Carpeta donde van las copias impresas como PDF: "CarpetaPDF" del perfil o Documentos/Impresiones.
QString carpetaImpresiones();
// Nombre de archivo (sin carpeta) de una copia: partes unidas por " - ", sin caracteres que un
// sistema de archivos no acepte.
QString nombreArchivoCopia(const QString& formulario, const QString& contribuyente, const QString& copia);

}  // namespace rvx
