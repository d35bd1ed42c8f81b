#pragma once
// Lectores de los bloques que dejan los selectores en el canal de traspaso. Quien abrió un selector
// llama al lector de ese selector al volver (después de exec() o al activarse): si el canal tiene el
// bloque, sus valores pasan a los campos y el canal queda vacío; si tiene otra cosa (o nada), el
// lector devuelve false sin tocar ni los campos ni el canal.
class QLabel;
class QLineEdit;

namespace rvx {

// "[8264Calles]": código de calle (campo con máscara) y nombre.
bool LeerCalle(QLineEdit* codigo, QLineEdit* nombre);
// "[8264Localidades]": código de localidad (campo con máscara), nombre, código postal y provincia.
bool LeerLocalidad(QLineEdit* codigo, QLabel* nombre, QLabel* codigoPostal, QLabel* provincia);
// "[8264Con]": C.U.I.T. (campo con máscara "99-99999999-9") y razón social.
bool LeerContribuyente(QLineEdit* cuit, QLabel* nombre);
bool LeerContribuyente(QLineEdit* cuit, QLineEdit* nombre);
// "[8264Proveedor]": C.U.I.T. y, si se pasan, razón social y domicilio.
bool LeerProveedor(QLineEdit* cuit, QLineEdit* nombre = nullptr, QLineEdit* domicilio = nullptr);

}  // namespace rvx
