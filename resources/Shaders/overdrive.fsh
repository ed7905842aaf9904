// The ninja's tint: u_customValue4 multiplies the colour (1, 1, 1 at rest; above 1 he glows). Values 1 to 3
// and the mask are not used by this program. Textures hold premultiplied alpha, so only the colour is scaled.
precision mediump float;

varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;

uniform sampler2D u_texture;
uniform vec3 u_customValue4;

void main() {
  vec4 color = texture2D(u_texture, v_texCoord) * v_color;
  gl_FragColor = vec4(min(color.rgb * u_customValue4, vec3(color.a)), color.a);
}
